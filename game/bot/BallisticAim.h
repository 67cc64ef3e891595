#pragma once
#include "engine/math/Math.h"

namespace ls {

// Where to point a rifle so its bullet meets a point: the muzzle speed, gravity and the wind's push (an
// acceleration on the bullet, as the rifle's own trajectory prediction treats it) bend the path, so the
// bot aims at a point offset against them.
struct BallisticAim {
    Vector3 aimPoint;      // the point to look at
    float flightTime = 0;  // seconds from the muzzle to the target
    bool reachable = false;

    // `acceleration` is gravity plus wind; `target` moves at `targetVelocity` during the flight. A target
    // within `straightReach` of the eye is decided by the rifle's birth ray the instant it fires, along
    // the line of sight: no drop, drift or lead, and no flight time.
    static BallisticAim Solve(const Vector3& eye, const Vector3& target, const Vector3& targetVelocity,
                              float speed, const Vector3& acceleration, float straightReach = 0);
    bool straight = false;  // decided along the line of sight
};

// How far from `eye` the centre of a zone (a box of half-size `extents`) may lie while a ray of
// `rayLength` aimed at that centre still meets the zone's near face.
float StraightReach(const Vector3& eye, const Vector3& center, const Vector3& extents, float rayLength);

// Yaw (about world up, positive to the right) and pitch (positive up) of a direction, in degrees.
Vector2 YawPitch(const Vector3& direction);
// The signed turn from `from` to `to` in degrees, in (-180, 180].
float DeltaAngle(float from, float to);

}  // namespace ls
