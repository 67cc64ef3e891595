/*
 * Implements the vector motions that need more than componentwise arithmetic: a damped spring, and
 * turning one vector towards another. RotateTowards relies on Slerp, which turns through a
 * quaternion. Direction and length are handled separately in both.
 */
#include "engine/math/Vector.h"

#include "engine/math/Quaternion.h"

namespace ls {

Vector3 Vector3::SmoothDamp(const Vector3& cur, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    // One spring on the whole vector, so maxSpeed caps the speed along the path.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = ClampMagnitude(cur - target, maxSpeed * smoothTime);
    Vector3 goal = cur - change;
    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * e;
    Vector3 out = goal + (change + temp) * e;
    // A positive dot product means the step went past the target, so it stops there.
    if (Dot(target - cur, out - target) > 0.0f) {
        out = target;
        velocity = zero();
    }
    return out;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float ma = a.magnitude(), mb = b.magnitude();
    if (ma < 1e-6f || mb < 1e-6f) return Lerp(a, b, t);
    float angle = Angle(a, b);
    Vector3 axis = Cross(a, b);
    // Parallel vectors give no usable turning axis.
    if (axis.sqrMagnitude() < 1e-12f) {
        if (Dot(a, b) > 0) return Lerp(a, b, t);
        // Opposite vectors: turn about any perpendicular axis.
        axis = Cross(a, std::fabs(a.x) < 0.9f * ma ? right() : up());
    }
    Quaternion q = Quaternion::AngleAxis(angle * t, axis.normalized());
    // Length blends linearly while the direction turns: lengths 1 and 3 give 2 halfway.
    return (q * a).normalized() * Mathf::LerpUnclamped(ma, mb, t);
}

Vector3 Vector3::RotateTowards(const Vector3& cur, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float mc = cur.magnitude(), mt = target.magnitude();
    // A near-zero vector has no direction to turn, so this moves in a straight line.
    if (mc < 1e-6f || mt < 1e-6f) return MoveTowards(cur, target, maxMagnitudeDelta);
    float angle = Angle(cur, target) * Mathf::Deg2Rad;
    // Turns the radian limit into a fraction of the whole turn: 0.5 out of 1.5 gives a third.
    float t = angle > 0 ? std::min(1.0f, maxRadiansDelta / angle) : 1.0f;
    Vector3 dir = Slerp(cur / mc, target / mt, t).normalized();
    return dir * Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
}

}  // namespace ls
