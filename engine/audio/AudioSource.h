#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace ls {

// Plays clips at its object's position. Time runs in real seconds (a sound that follows slow motion sets
// its pitch to the time scale); a clip ends after its length divided by the pitch. The main clip (`clip`,
// Play) can loop, pause and seek; one-shots overlap it and each other. Disabling the source or its object
// stops everything it plays.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    float spatialBlend = 0;  // 0 flat, 1 fully positioned
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` each time the source becomes enabled and active
    bool mute = false;
    float minDistance = 1;
    float maxDistance = 500;

    // Starts `clip` from its beginning (again, when already playing).
    void Play();
    void Stop();  // the main clip and every one-shot
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // The main clip or a one-shot is playing (a paused source is not).
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;
    void setTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("clip", &AudioSource::clip);
        b.Field("volume", &AudioSource::volume);
        b.Field("pitch", &AudioSource::pitch);
        b.Field("spatialBlend", &AudioSource::spatialBlend);
        b.Field("loop", &AudioSource::loop);
        b.Field("playOnAwake", &AudioSource::playOnAwake);
        b.Field("mute", &AudioSource::mute);
        b.Field("minDistance", &AudioSource::minDistance);
        b.Field("maxDistance", &AudioSource::maxDistance);
        b.Method("Play", &AudioSource::Play);
        b.Method("Stop", &AudioSource::Stop);
        b.Method("Pause", &AudioSource::Pause);
        b.Method("UnPause", &AudioSource::UnPause);
    }

private:
    friend class AudioSystem;
    bool CanPlay();
    int mainVoice_ = -1;  // slot in the service's voice table
    bool warnedDisabled_ = false;
};

}  // namespace ls
