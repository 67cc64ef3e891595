/*
 * Runs the clock of each playing sound in a fixed table of voice slots and passes starts, stops,
 * seeks and settings on to a device when one is open. Sources call in to start and stop voices;
 * once a frame EndFrame sends the listener, moves the clocks by unscaled time, frees finished
 * voices and refreshes the device from the sources' current fields. The table decides when a sound
 * ends, so timing does not depend on a device. Freeing goes through Release, which keeps device,
 * source and table in step.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace ls {

namespace {
AudioBackendKind& Preferred() {
    static AudioBackendKind kind = AudioBackendKind::Auto;
    return kind;
}

const bool kRegistered =
    RegisterSubsystem({"audio", 800, [](World& w) {
                           return std::unique_ptr<Subsystem>(new AudioSystem(w.options().headless));
                       }});
}  // namespace

void AudioSystem::SetPreferredBackend(AudioBackendKind kind) {
    Preferred() = kind;
}

AudioSystem::AudioSystem(bool headless) {
    // The master volume and pause are process-wide statics; each world starts from the defaults.
    AudioListener::volume = 1;
    AudioListener::pause = false;
    AudioBackendKind kind = Preferred();
    if (kind == AudioBackendKind::Auto) {
        const char* env = std::getenv("LONGSHOT_AUDIO");
        if (env && std::strcmp(env, "openal") == 0)
            kind = AudioBackendKind::OpenAL;
        else if (env && std::strcmp(env, "null") == 0)
            kind = AudioBackendKind::Null;
        else
            kind = headless ? AudioBackendKind::Null : AudioBackendKind::OpenAL;
    }
    if (kind == AudioBackendKind::OpenAL) {
        std::string error;
        device_ = OpenALBackend::Open(error);
        // Failure to open is only logged: device_ stays null and the voices still run on their
        // clocks.
        if (!device_) Debug::Log(error + "; sounds are silent");
    }
}

AudioSystem::~AudioSystem() {
    for (Voice& v : voices_)
        if (v.active) Release(v);
}

AudioSystem* AudioSystem::Get() {
    World* w = World::TryGet();
    return w ? w->GetSubsystem<AudioSystem>() : nullptr;
}

const char* AudioSystem::backendName() const {
    return device_ ? device_->name() : "null";
}

int AudioSystem::activeVoiceCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

int AudioSystem::FreeSlot() {
    for (int i = 0; i < kMaxVoices; ++i)
        if (!voices_[i].active) return i;
    // Every voice busy: the oldest one-shot makes room, else the oldest voice.
    int victim = -1;
    // The first pass looks at one-shots alone, the second at all voices; a lower order means
    // started earlier. With the table full, one-shots of order 7 and 12 and a main voice of order
    // 3, the one-shot of order 7 goes.
    for (int pass = 0; pass < 2 && victim < 0; ++pass)
        for (int i = 0; i < kMaxVoices; ++i)
            if ((pass == 1 || voices_[i].oneShot) && (victim < 0 || voices_[i].order < voices_[victim].order))
                victim = i;
    Release(voices_[victim]);
    return victim;
}

void AudioSystem::Release(Voice& v) {
    if (v.device >= 0 && device_) device_->Stop(v.device);
    // Only a main voice still named by its source clears mainVoice_, so the source cannot later
    // stop or seek a different sound put in this slot.
    if (AudioSource* s = v.source.get(); s && !v.oneShot && s->mainVoice_ == &v - voices_.data())
        s->mainVoice_ = -1;
    v = Voice{};
}

VoiceParams AudioSystem::ParamsOf(const Voice& v, const AudioSource& s) const {
    VoiceParams p;
    p.gain = s.mute ? 0.0f : std::max(0.0f, s.volume * v.volumeScale);
    p.pitch = s.pitch;
    p.spatialBlend = Mathf::Clamp01(s.spatialBlend);
    p.position = s.transform()->position();
    p.minDistance = s.minDistance;
    p.maxDistance = s.maxDistance;
    p.loop = !v.oneShot && s.loop;
    return p;
}

int AudioSystem::StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale,
                            bool oneShot) {
    const int slot = FreeSlot();
    Voice& v = voices_[slot];
    v.active = true;
    v.source.reset(&source);
    v.owner = &source;
    v.clip = clip;
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    v.order = ++started_;
    const VoiceParams p = ParamsOf(v, source);
    if (device_) {
        // The device may answer -1; the voice then keeps its clock and its log entry but makes no
        // sound.
        v.device = device_->Start(clip, p, 0);
        // Under a global pause the new device voice must be held here, as EndFrame sends a pause
        // only when the state changes.
        if (v.device >= 0 && paused_) device_->SetPaused(v.device, true);
    }
    // Removes 1024 records at once, so the costly shift of the vector happens once per 1024 starts
    // rather than at each.
    if (log_.size() >= kPlayLogLimit) log_.erase(log_.begin(), log_.begin() + kPlayLogLimit / 4);
    AudioPlayRecord r;
    r.clip = clip->path.empty() ? clip->name : clip->path;
    r.source = source.gameObject()->name();
    r.volume = source.volume * volumeScale;
    r.pitch = source.pitch;
    r.time = Time::time;
    r.realtime = Time::realtimeSinceStartup;
    r.oneShot = oneShot;
    r.loop = p.loop;
    r.mute = source.mute;
    r.spatialBlend = p.spatialBlend;
    r.position = p.position;
    log_.push_back(std::move(r));
    return slot;
}

void AudioSystem::StopVoice(int slot) {
    if (slot >= 0 && slot < kMaxVoices && voices_[slot].active) Release(voices_[slot]);
}

void AudioSystem::StopVoices(const AudioSource& source) {
    for (Voice& v : voices_)
        if (v.active && v.owner == &source) Release(v);
}

void AudioSystem::PauseVoices(const AudioSource& source, bool paused) {
    for (Voice& v : voices_) {
        if (!v.active || v.owner != &source || v.paused == paused) continue;
        v.paused = paused;
        // Lifting the source's own pause must not start the device voice while the global pause
        // still holds.
        if (v.device >= 0) device_->SetPaused(v.device, paused || paused_);
    }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.active && v.owner == &source && !v.paused) return true;
    return false;
}

double AudioSystem::VoiceTime(int slot) const {
    return slot >= 0 && slot < kMaxVoices && voices_[slot].active ? voices_[slot].position : 0.0;
}

void AudioSystem::SeekVoice(int slot, double seconds) {
    if (slot < 0 || slot >= kMaxVoices || !voices_[slot].active) return;
    Voice& v = voices_[slot];
    v.position = std::clamp(seconds, 0.0, static_cast<double>(v.clip->length()));
    if (v.device >= 0) device_->Seek(v.device, v.position);
}

void AudioSystem::AddListener(AudioListener* l) {
    // Taking it out first avoids a duplicate and moves it to the back, the place EndFrame reads.
    RemoveListener(l);
    listeners_.push_back(l);
}

void AudioSystem::RemoveListener(AudioListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void AudioSystem::EndFrame() {
    const bool pausedNow = AudioListener::pause;
    if (device_) {
        Vector3 at;
        Quaternion facing;
        if (!listeners_.empty()) {
            at = listeners_.back()->transform()->position();
            facing = listeners_.back()->transform()->rotation();
        }
        device_->SetListener(at, facing, Mathf::Clamp01(AudioListener::volume));
    }
    const double dt = Time::unscaledDeltaTime;
    for (Voice& v : voices_) {
        if (!v.active) continue;
        AudioSource* s = v.source.get();
        if (!s) {  // its source was destroyed
            Release(v);
            continue;
        }
        // The first frame end is not counted, since dt covers time before the sound began.
        if (v.fresh) {
            v.fresh = false;
        } else if (!v.paused && !pausedNow) {
            v.position += dt * std::max(0.0f, s->pitch);
            const double length = v.clip->length();
            if (v.position >= length) {
                if (v.oneShot || !s->loop) {
                    Release(v);
                    continue;
                }
                // Keeps the overshoot so loops do not drift: at 1.95 s of a 2 s clip, a step of
                // 0.1 s gives 2.05 and wraps to 0.05. A clip of no length stays at 0, as fmod by
                // zero gives NaN.
                v.position = length > 0 ? std::fmod(v.position, length) : 0.0;
            }
        }
        if (v.device >= 0) {
            // Compared with the last frame's state, so the device hears of a global pause only
            // when it flips; a voice paused by its source stays paused.
            if (pausedNow != paused_) device_->SetPaused(v.device, pausedNow || v.paused);
            device_->Update(v.device, ParamsOf(v, *s));
        }
    }
    paused_ = pausedNow;
}

}  // namespace ls
