#pragma once
#include <memory>

#include "engine/math/Math.h"

namespace ls {

class AudioClip;

// What a device voice needs each frame. Positions are in world space, in the engine's left-handed axes.
struct VoiceParams {
    float gain = 1;  // source volume, one-shot scale and mute folded in
    float pitch = 1;
    float spatialBlend = 0;  // 0 plays flat, 1 fully positioned
    Vector3 position;
    float minDistance = 1, maxDistance = 500;
    bool loop = false;
};

// A sound device. The audio service keeps every voice's clock itself, so a device only mirrors it; without a
// device (the null backend) the service's own records are all there is.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // A device voice playing `clip` from `offset` seconds, or -1 when none is free (the voice stays silent).
    virtual int Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& p, double offset) = 0;
    virtual void Update(int voice, const VoiceParams& p) = 0;
    virtual void Seek(int voice, double offset) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void Stop(int voice) = 0;
    // The listener's pose and the master volume, before the frame's voice updates.
    virtual void SetListener(const Vector3& position, const Quaternion& rotation, float gain) = 0;
};

}  // namespace ls
