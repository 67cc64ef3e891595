#pragma once
#include "engine/math/Math.h"

namespace ls {

// Ballistics of the bullet, kept apart from the scene so the numbers can be checked on their own.
namespace BulletMath {

// Speed factor of a kill-shot bullet aimed at a target `dist` units away: slow enough for the camera
// to ride it, faster for far targets.
float KillShotSpeedFactor(float dist);

// Launch velocity: the muzzle velocity scaled by the starting frame's time (about 1.03 at 60 frames
// per second) and the speed factor.
Vector3 LaunchVelocity(const Vector3& initialVelocity, float frameTime, float speedFactor);

// Velocity that flies straight from `position` to `aim` at the muzzle speed times the speed factor.
Vector3 HomingVelocity(const Vector3& position, const Vector3& aim, float muzzleVelocity, float speedFactor);

// One step of the trajectory prediction over `h` seconds: the next position, and the velocity advanced by
// gravity and wind.
struct PredictionStep {
    Vector3 position;
    Vector3 velocity;
};
PredictionStep Predict(const Vector3& position, const Vector3& velocity, const Vector3& gravity,
                       const Vector3& wind, float h);

}  // namespace BulletMath

}  // namespace ls
