/*
 * Follows a target from LateUpdate, easing yaw and height separately and then facing it; without a
 * target the camera stays put.
 */
#include "game/player/SmoothFollowKit.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace ls {

void SmoothFollowKit::Awake() {
    instance = this;
}

void SmoothFollowKit::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    Transform* self = transform();
    const float dt = Time::deltaTime;

    const float wantedYaw = t->eulerAngles().y;
    const float wantedHeight = t->position().y + height;
    // The clamp stops a long frame from overshooting: damping 3 at dt 0.5 gives 1.5, cut to 1, the
    // target's yaw.
    const float yaw =
        Mathf::LerpAngle(self->eulerAngles().y, wantedYaw, Mathf::Clamp01(rotationDamping * dt));
    const float h = Mathf::Lerp(self->position().y, wantedHeight, Mathf::Clamp01(heightDamping * dt));

    Vector3 p = t->position() - Quaternion::Euler(0, yaw, 0) * Vector3::forward() * distance;
    p.y = h;
    self->setPosition(p);
    self->LookAt(*t);
}

LS_COMPONENT(SmoothFollowKit);

}  // namespace ls
