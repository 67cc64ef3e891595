#include "engine/math/Vector.h"

#include "engine/math/Quaternion.h"

namespace ls {

Vector3 Vector3::SmoothDamp(const Vector3& cur, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    Vector3 out;
    for (int i = 0; i < 3; ++i) out[i] = Mathf::SmoothDamp(cur[i], target[i], velocity[i], smoothTime, deltaTime);
    if (maxSpeed != Mathf::Infinity) {
        Vector3 d = Vector3::ClampMagnitude(out - cur, maxSpeed * smoothTime);
        out = cur + d;
    }
    return out;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float ma = a.magnitude(), mb = b.magnitude();
    if (ma < 1e-6f || mb < 1e-6f) return Lerp(a, b, t);
    float angle = Angle(a, b);
    Vector3 axis = Cross(a, b);
    if (axis.sqrMagnitude() < 1e-12f) {
        if (Dot(a, b) > 0) return Lerp(a, b, t);
        // Opposite vectors: turn about any perpendicular axis.
        axis = Cross(a, std::fabs(a.x) < 0.9f * ma ? right() : up());
    }
    Quaternion q = Quaternion::AngleAxis(angle * t, axis.normalized());
    return (q * a).normalized() * Mathf::LerpUnclamped(ma, mb, t);
}

Vector3 Vector3::RotateTowards(const Vector3& cur, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float mc = cur.magnitude(), mt = target.magnitude();
    if (mc < 1e-6f || mt < 1e-6f) return MoveTowards(cur, target, maxMagnitudeDelta);
    float angle = Angle(cur, target) * Mathf::Deg2Rad;
    float t = angle > 0 ? std::min(1.0f, maxRadiansDelta / angle) : 1.0f;
    Vector3 dir = Slerp(cur / mc, target / mt, t).normalized();
    return dir * Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
}

}  // namespace ls
