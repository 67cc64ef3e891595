/*
 * Pure arithmetic behind a bullet's flight: launch and homing velocities, a stepped path under
 * gravity and wind, and the far side of a box along a ray. PredictionChunk picks how many steps
 * PredictSteps may jump at once, and Predict then walks single steps where detail is needed.
 */
#include "game/weapons/BulletMath.h"

#include <algorithm>
#include <cmath>

namespace ls::BulletMath {

float KillShotSpeedFactor(float dist) {
    // Grows linearly with distance: 0 gives 0.022 and 300 gives 0.072.
    return dist / 30.0f / 200.0f + 0.022f;
}

Vector3 LaunchVelocity(const Vector3& initialVelocity, float frameTime, float speedFactor) {
    return initialVelocity * frameTime * 62.0f * speedFactor;
}

Vector3 HomingVelocity(const Vector3& position, const Vector3& aim, float muzzleVelocity, float speedFactor) {
    return (aim - position).normalized() * muzzleVelocity * speedFactor;
}

PredictionStep Predict(const Vector3& position, const Vector3& velocity, const Vector3& gravity,
                       const Vector3& wind, float h) {
    PredictionStep s;
    // Wind is absent here and acts only through the velocity, so it first shifts the position one
    // step later; PredictSteps relies on this in its k (k - 1) / 2 term.
    s.position = position + velocity * h + gravity * (0.5f * h * h);
    s.velocity = velocity + gravity * h + wind * h;
    return s;
}

PredictionStep PredictSteps(const Vector3& position, const Vector3& velocity, const Vector3& gravity,
                            const Vector3& wind, float h, int k) {
    // v_k = v_0 + k h (g + w); p_k = p_0 + k h v_0 + h^2 ((g + w) k (k - 1) / 2 + g k / 2).
    const float kf = static_cast<float>(k);
    PredictionStep s;
    s.velocity = velocity + (gravity + wind) * (kf * h);
    s.position = position + velocity * (kf * h) +
                 ((gravity + wind) * (kf * (kf - 1) * 0.5f) + gravity * (kf * 0.5f)) * (h * h);
    return s;
}

int PredictionChunk(const Vector3& gravity, const Vector3& wind, float h, float tolerance) {
    constexpr int kMaxChunk = 64;
    // A parabola bent by acceleration a strays a h^2 k^2 / 8 from the chord of k steps.
    const float a = gravity.magnitude() + wind.magnitude();
    // No bend means no straying, and this also avoids dividing by zero below.
    if (a <= 0 || h <= 0) return kMaxChunk;
    const float k = std::sqrt(8 * tolerance / (a * h * h));
    return std::clamp(static_cast<int>(k), 1, kMaxChunk);
}

float BoxExitDistance(const Vector3& origin, const Vector3& dir, const Vector3& center,
                      const Vector3& extents) {
    float tNear = -Mathf::Infinity, tFar = Mathf::Infinity;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    const float lo[3] = {center.x - extents.x, center.y - extents.y, center.z - extents.z};
    const float hi[3] = {center.x + extents.x, center.y + extents.y, center.z + extents.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it misses unless it starts
        // between them.
        if (d[i] == 0) {
            if (o[i] < lo[i] || o[i] > hi[i]) return -1;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
    }
    if (tNear > tFar || tFar < 0) return -1;
    // For faces met at 8 and 12 this gives 12, in multiples of dir's length.
    return tFar;
}

}  // namespace ls::BulletMath
