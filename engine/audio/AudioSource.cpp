/*
 * Turns calls on a source into voices of the world's audio service, which holds the playback
 * state; the source keeps its settings and the slot number of its main voice. Starting a sound
 * needs an enabled, active source and a service; without a world the other calls do nothing or
 * report not playing and time zero.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

LS_COMPONENT(AudioSource);

bool AudioSource::CanPlay() {
    if (isActiveAndEnabled()) return AudioSystem::Get() != nullptr;
    // Warns once per source, so a Play called every frame does not flood the log; templates stay
    // quiet.
    if (!warnedDisabled_ && !isTemplate()) {
        warnedDisabled_ = true;
        Debug::LogWarning("AudioSource on " + gameObject()->name() +
                          ": cannot play while disabled or inactive");
    }
    return false;
}

void AudioSource::Play() {
    if (!clip || !CanPlay()) return;
    AudioSystem* sys = AudioSystem::Get();
    // The old main voice goes first, so Play restarts the clip instead of overlapping it;
    // one-shots play on.
    sys->StopVoice(mainVoice_);
    mainVoice_ = sys->StartVoice(*this, clip, 1, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay()) return;
    AudioSystem::Get()->StartVoice(*this, oneShot, volumeScale, true);
}

void AudioSource::Stop() {
    if (AudioSystem* sys = AudioSystem::Get()) sys->StopVoices(*this);
    mainVoice_ = -1;
}

void AudioSource::Pause() {
    if (AudioSystem* sys = AudioSystem::Get()) sys->PauseVoices(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* sys = AudioSystem::Get()) sys->PauseVoices(*this, false);
}

bool AudioSource::isPlaying() const {
    AudioSystem* sys = AudioSystem::Get();
    return sys && sys->IsPlaying(*this);
}

float AudioSource::time() const {
    AudioSystem* sys = AudioSystem::Get();
    return sys ? static_cast<float>(sys->VoiceTime(mainVoice_)) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    if (AudioSystem* sys = AudioSystem::Get()) sys->SeekVoice(mainVoice_, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace ls
