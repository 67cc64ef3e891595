#pragma once
#include <vector>

namespace ls {

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

// Cubic Hermite spline over keys with tangents; constant (the first or last value) outside its keys.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

    float Evaluate(float t) const;
    void AddKey(float time, float value);
    int length() const { return static_cast<int>(keys.size()); }

private:
    void Sort();
};

}  // namespace ls
