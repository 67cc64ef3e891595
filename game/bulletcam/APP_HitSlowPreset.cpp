/*
 * Leaves the flight alone and does its work at the impact, where view, action window and time
 * scale are set together.
 */
#include "game/bulletcam/APP_HitSlowPreset.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/weapons/Bullet.h"

namespace ls {

void APP_HitSlowPreset::Shoot(GameObject* bullet) {
    if (ActionCamera* cam = ActionCam.get()) cam->ObjectLookAt = nullptr;
    ActionPreset::Shoot(bullet);
}

void APP_HitSlowPreset::FirstDetected(Bullet* bullet, BulletHiter* target, Vector3 point) {
    ActionPreset::FirstDetected(bullet, target, point);
}

void APP_HitSlowPreset::TargetDetected(Bullet* bullet, BulletHiter* target, Vector3 point) {
    ActionPreset::TargetDetected(bullet, target, point);
}

void APP_HitSlowPreset::TargetHited(Bullet* bullet, BulletHiter* target, Vector3 point) {
    ActionCamera* cam = ActionCam.get();
    if (cam && bullet) {
        cam->SetPositionDistance(point, true);
        // Holds only while ObjectLookAt is empty, as Framing would copy that object's position
        // over it; Shoot empties it.
        cam->lookAtPosition = point;
        cam->ActionBullet(2);
        cam->SlowmotionNow(0.03f, 1);
        cam->FOVTarget = 20;
        cam->FOVspeed = 0.1f;
        cam->ObjectFollowing = nullptr;
        cam->Follow = true;
        // A hit at z 100 by a bullet flying along +z starts the camera at z 95. With Follow on,
        // Framing then moves the goal to lengthCast from the point.
        cam->SetPosition(point - bullet->transform()->forward() * 5, false);
    }
    ActionPreset::TargetHited(bullet, target, point);
}

LS_COMPONENT(APP_HitSlowPreset);

}  // namespace ls
