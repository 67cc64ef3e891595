#include "game/weapons/BulletMath.h"

namespace ls::BulletMath {

float KillShotSpeedFactor(float dist) {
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
    s.position = position + velocity * h + gravity * (0.5f * h * h);
    s.velocity = velocity + gravity * h + wind * h;
    return s;
}

}  // namespace ls::BulletMath
