/*
 * Drops the camera's look target at the shot and slows time at the hit, for whatever was hit.
 */
#include "game/bulletcam/APP_FastHit.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/bulletcam/ActionCamera.h"

namespace ls {

void APP_FastHit::Shoot(GameObject* bullet) {
    if (ActionCamera* cam = ActionCam.get()) cam->ObjectLookAt = nullptr;
    ActionPreset::Shoot(bullet);
}

void APP_FastHit::FirstDetected(Bullet* bullet, BulletHiter* target, Vector3 point) {
    ActionPreset::FirstDetected(bullet, target, point);
}

void APP_FastHit::TargetDetected(Bullet* bullet, BulletHiter* target, Vector3 point) {
    ActionPreset::TargetDetected(bullet, target, point);
}

void APP_FastHit::TargetHited(Bullet* bullet, BulletHiter* target, Vector3 point) {
    // No ActionBullet goes with it, so no cameras are switched here; the scale drops at once and
    // starts easing back after one real second.
    if (ActionCamera* cam = ActionCam.get()) cam->SlowmotionNow(0.1f, 1);
    ActionPreset::TargetHited(bullet, target, point);
}

LS_COMPONENT(APP_FastHit);

}  // namespace ls
