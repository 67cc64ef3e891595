#include "game/bot/BallisticAim.h"

#include <algorithm>
#include <cmath>

#include "game/weapons/BulletMath.h"

namespace ls {

namespace {
constexpr int kIterations = 8;
constexpr float kRadToDeg = 57.29577951308232f;
}  // namespace

BallisticAim BallisticAim::Solve(const Vector3& eye, const Vector3& target, const Vector3& targetVelocity,
                                 float speed, const Vector3& acceleration, float straightReach) {
    BallisticAim a;
    if ((target - eye).magnitude() <= straightReach) {
        a.aimPoint = target;
        a.straight = a.reachable = true;
        return a;
    }
    if (speed <= 0) return a;
    // Fixed point on the flight time: the bullet covers the straight line to the aim point at its speed,
    // and over that time the target moves on and the path sags by half the acceleration times t squared.
    float t = (target - eye).magnitude() / speed;
    for (int i = 0; i < kIterations; ++i) {
        const Vector3 meet = target + targetVelocity * t;
        a.aimPoint = meet - acceleration * (0.5f * t * t);
        t = (a.aimPoint - eye).magnitude() / speed;
    }
    a.flightTime = t;
    a.reachable = std::isfinite(t);
    return a;
}

float StraightReach(const Vector3& eye, const Vector3& center, const Vector3& extents, float rayLength) {
    const Vector3 back = eye - center;
    if (back.sqrMagnitude() <= 0) return rayLength;
    // From the centre back toward the eye, the ray leaves the box at the near face.
    const float face = BulletMath::BoxExitDistance(center, back.normalized(), center, extents);
    return rayLength + std::max(0.0f, face);
}

Vector2 YawPitch(const Vector3& d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return {std::atan2(d.x, d.z) * kRadToDeg, std::atan2(d.y, flat) * kRadToDeg};
}

float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace ls
