/*
 * Collects stateless float helpers for clamping, blending, wrapping and stepping. The angle
 * functions all rest on DeltaAngle, which uses Repeat to find the short way round, and then pass
 * the result to the plain scalar versions or add it to the start angle. Their results therefore
 * may lie outside [0, 360).
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace ls {

// Scalar helpers with the engine's conventions (angles in degrees).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Far below rounding error for ordinary values, so it's no use as a tolerance by itself;
    // Approximately compares with a scaled one.
    static constexpr float Epsilon = 1.17549435e-38f;
    static constexpr float Infinity = INFINITY;

    // A NaN fails both comparisons and comes back unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends have no span to divide by, so they give 0.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float Abs(float v) { return std::fabs(v); }
    // Zero counts as positive, so this never returns 0.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static float Sqrt(float v) { return std::sqrt(v); }
    static float Pow(float a, float b) { return std::pow(a, b); }
    static float Sin(float r) { return std::sin(r); }
    static float Cos(float r) { return std::cos(r); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float v) { return std::floor(v); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    // Rounds half to even, like the platform the game was designed on.
    static float Round(float v) { return std::nearbyint(v); }
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    // The tolerance grows with the larger input: near 1000 it is about 0.001. The Epsilon term
    // keeps it above zero when both inputs are 0.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // Wraps t into [0, length).
    static float Repeat(float t, float length) {
        // Floor rather than truncation makes negatives wrap upward: -30 with length 360 gives -30
        // + 360 = 330.
        float r = t - std::floor(t / length) * length;
        // A tiny negative t rounds up to exactly length; that is 0 once wrapped.
        return r >= length ? 0.0f : std::max(r, 0.0f);
    }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        // A triangle wave: with length 3, t = 4 gives 3 - |4 - 3| = 2, already on the way back.
        return length - std::fabs(t - length);
    }
    // Shortest signed difference from a to b, in (-180, 180].
    static float DeltaAngle(float a, float b) {
        float d = Repeat(b - a, 360.0f);
        // From 10 to 350 the wrapped difference is 340, which becomes -20.
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    static float LerpAngle(float a, float b, float t) {
        float d = DeltaAngle(a, b);
        return a + d * Clamp01(t);
    }
    static float MoveTowards(float cur, float target, float maxDelta) {
        // Landing exactly on the target within one step prevents jitter around it.
        if (std::fabs(target - cur) <= maxDelta) return target;
        return cur + Sign(target - cur) * maxDelta;
    }
    static float MoveTowardsAngle(float cur, float target, float maxDelta) {
        float d = DeltaAngle(cur, target);
        // Within reach, the target is returned as the caller wrote it. Otherwise the step runs
        // towards cur + d, so from 350 to 10 with a step of 5 it gives 355.
        if (-maxDelta < d && d < maxDelta) return target;
        return MoveTowards(cur, cur + d, maxDelta);
    }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Critically damped spring towards target; velocity is carried between calls.
    static float SmoothDamp(float cur, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
    static float SmoothDampAngle(float cur, float target, float& velocity, float smoothTime, float deltaTime,
                                 float maxSpeed = Infinity) {
        // Restates the target within half a turn of cur: from 350, a target of 10 becomes 370, and
        // the spring doesn't swing back through 180.
        target = cur + DeltaAngle(cur, target);
        return SmoothDamp(cur, target, velocity, smoothTime, deltaTime, maxSpeed);
    }
};

}  // namespace ls
