#pragma once
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Message.h"
#include "engine/math/Math.h"
#include "engine/reflect/Codec.h"

namespace ls {

// How a clip's time runs past its end. Default defers to the player (the Animation component's own
// wrapMode), and then means Once.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

template <>
struct EnumNames<WrapMode> {
    static constexpr std::array<const char*, 5> names{"Default", "Once", "Loop", "PingPong", "ClampForever"};
};

// Keys of one channel, interpolated linearly between keys and constant outside them.
template <class T>
struct Track {
    std::vector<float> times;  // non-decreasing
    std::vector<T> values;

    bool empty() const { return times.empty(); }
    // The key segment holding t: values[i] blended towards values[i + 1] by `frac` (0 at or past the ends).
    size_t Locate(float t, float& frac) const {
        const size_t n = times.size();
        frac = 0;
        if (n < 2 || t <= times[0]) return 0;
        if (t >= times[n - 1]) return n - 1;
        size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
        float span = times[i + 1] - times[i];
        if (span > 0) frac = (t - times[i]) / span;
        return i;
    }
};

// The keyed local pose of one transform, found by its path below the animated object ("" is the object
// itself, "Arm/Hand" a grandchild). Rotation is keyed either as Euler degrees (interpolated per angle, so a
// key from 0 to 360 spins once) or as quaternions (interpolated along the shorter arc). The same object may
// have its active flag keyed (held from key to key) and the `color` field of a component keyed
// (interpolated per channel, alpha included): `component` names its type, or, when empty, the first
// component with a colour field named `color` is keyed.
struct TransformCurve {
    std::string path;
    Track<Vector3> position;
    Track<Vector3> euler;
    Track<Quaternion> rotation;
    Track<Vector3> scale;
    Track<float> active;  // 0 inactive, anything else active
    Track<Color> color;
    std::string component;

    bool hasPosition() const { return !position.empty(); }
    bool hasRotation() const { return !euler.empty() || !rotation.empty(); }
    bool hasScale() const { return !scale.empty(); }
    bool hasActive() const { return !active.empty(); }
    bool hasColor() const { return !color.empty(); }
    Vector3 SamplePosition(float t) const { return SampleVector(position, t); }
    Vector3 SampleScale(float t) const { return SampleVector(scale, t); }
    Quaternion SampleRotation(float t) const;
    bool SampleActive(float t) const;
    Color SampleColor(float t) const;

private:
    static Vector3 SampleVector(const Track<Vector3>& track, float t) {
        float f;
        size_t i = track.Locate(t, f);
        const Vector3& a = track.values[i];
        return f == 0 ? a : Vector3::LerpUnclamped(a, track.values[i + 1], f);
    }
};

// A method called by name on the components of the animated object when the clip's clock passes `time`,
// with at most one constant argument (none, a float, an int or a string).
struct ClipEvent {
    float time = 0;
    std::string method;
    MessageArg argument;
    mutable bool reportedMissing = false;  // a method nobody has is logged once per clip
};

// Keyframed local transforms of named child paths, loaded from assets/anim/*.clip.json (the format is
// described in docs/animation.md):
//
//   {"name": "Bolt", "length": 0.8, "wrapMode": "Once",
//    "curves": [{"path": "Bolt/Handle",
//                "position": [[0, 0, 0, 0], [0.4, 0, 0, -0.12]],
//                "rotation": [[0, 0, 0, 0], [0.2, 0, 0, 80]],          // [time, x, y, z] Euler degrees
//                "rotationQuaternion": [[0, 0, 0, 0, 1]],              // or [time, x, y, z, w]
//                "scale": [[0, 1, 1, 1]]}],
//    "events": [{"time": 0.3, "method": "Eject", "int": 1}]}
//
// "name" defaults to the file name without ".clip.json", "length" to the last key's time, "wrapMode" to
// Default; "loop": true is short for wrapMode Loop.
class AnimationClip : public Asset {
public:
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<TransformCurve> curves;
    std::vector<ClipEvent> events;  // in time order

    bool hasPropertyTracks() const;
    bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

    // Reads a clip document; `label` (the file) starts every error. Null, with `error` set, when refused.
    static std::shared_ptr<AnimationClip> FromJson(const Json& doc, const std::string& label,
                                                   std::string& error);
    static std::shared_ptr<AnimationClip> Parse(std::string_view text, const std::string& label,
                                                std::string& error);

    // Time within a clip of `length` for a play time under `mode` (Default counts as Once).
    static float WrapTime(double time, float length, WrapMode mode);
};

}  // namespace ls
