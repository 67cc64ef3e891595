/*
 * Tightens the slow motion in stages: eased toward half speed on the first detection, then cut to
 * 0.02 with the view moved to the target point. The impact either keeps that view or sets up its
 * own, depending on the camera's Detected flag.
 */
#include "game/bulletcam/APP_SlowHitPreset.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/weapons/Bullet.h"

namespace ls {

void APP_SlowHitPreset::Shoot(GameObject* bullet) {
    if (ActionCamera* cam = ActionCam.get()) {
        cam->ObjectLookAt = nullptr;
        cam->FOVTarget = 20;
        if (bullet) cam->SetPosition(bullet->transform()->position(), false);
    }
    ActionPreset::Shoot(bullet);
}

void APP_SlowHitPreset::FirstDetected(Bullet* bullet, BulletHiter* target, Vector3 point) {
    ActionCamera* cam = ActionCam.get();
    if (cam && !cam->InAction) cam->Slowmotion(0.5f, 1);
    ActionPreset::FirstDetected(bullet, target, point);
}

void APP_SlowHitPreset::TargetDetected(Bullet* bullet, BulletHiter* target, Vector3 point) {
    if (ActionCamera* cam = ActionCam.get()) {
        cam->lookAtPosition = point;
        // With Follow on, Framing would rewrite cameraPosition each physics step and undo the
        // place set below.
        cam->Follow = false;
        cam->SlowmotionNow(0.02f, 3);
        cam->SetPositionDistance(point, false);
        cam->ActionBullet(10);
        cam->FOVTarget = 10;
        // Framing halves this speed, so a physics step closes 5% of the remaining gap to 10.
        cam->FOVspeed = 0.1f;
    }
    ActionPreset::TargetDetected(bullet, target, point);
}

void APP_SlowHitPreset::TargetHited(Bullet* bullet, BulletHiter* target, Vector3 point) {
    if (ActionCamera* cam = ActionCam.get()) {
        if (cam->Detected) {
            // The view and slow motion in force stay; only the window restarts, to end 3 real
            // seconds from now.
            cam->ActionBullet(3);
        } else {
            cam->SetPositionDistance(point, true);
            cam->ActionBullet(3);
            cam->SlowmotionNow(0.03f, 2);
            cam->ObjectFollowing = nullptr;
            cam->Follow = false;
        }
    }
    ActionPreset::TargetHited(bullet, target, point);
}

LS_COMPONENT(APP_SlowHitPreset);

}  // namespace ls
