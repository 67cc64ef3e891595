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

// `k` prediction steps at once: the same recurrence summed in closed form.
PredictionStep PredictSteps(const Vector3& position, const Vector3& velocity, const Vector3& gravity,
                            const Vector3& wind, float h, int k);

// How many prediction steps one straight segment may span while the bent path strays at most
// `tolerance` units from it (between 1 and 64).
int PredictionChunk(const Vector3& gravity, const Vector3& wind, float h, float tolerance);

// Distance along the unit direction `dir` from `origin` to where the ray leaves the box of `center` and
// half-size `extents`; negative when the ray misses the box.
float BoxExitDistance(const Vector3& origin, const Vector3& dir, const Vector3& center,
                      const Vector3& extents);

}  // namespace BulletMath

}  // namespace ls
