/*
 * Steers the shared ActionCamera through one bullet's flight: it readies the view at the shot,
 * rides beside the bullet from the first detection, closes in before an enemy, then holds on the
 * impact. The field detected carries one fact between these steps, whether the ride began, and it
 * picks the framing of the hit. Each handler ends in the base ActionPreset call, camera or no
 * camera.
 */
#include "game/bulletcam/APP_BulletFollowPreset.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletHiter.h"

namespace ls {

namespace {
bool IsEnemy(BulletHiter* target) {
    return target && target->CompareTag("Enemy");
}
}  // namespace

void APP_BulletFollowPreset::Shoot(GameObject* bullet) {
    if (ActionCamera* cam = ActionCam.get()) {
        // Cleared per shot, so a ride on the last bullet cannot pick this one's impact framing.
        detected = false;
        cam->FOVTarget = 20;
        cam->InAction = false;
        cam->ObjectLookAt = bullet;
        if (bullet) cam->SetPosition(bullet->transform()->position(), false);
    }
    ActionPreset::Shoot(bullet);
}

void APP_BulletFollowPreset::FirstDetected(Bullet* bullet, BulletHiter* target, Vector3 point) {
    ActionCamera* cam = ActionCam.get();
    if (cam && bullet && !cam->InAction && IsEnemy(target)) {
        const Transform* b = bullet->transform();
        cam->ObjectLookAt = bullet->gameObject();
        cam->Follow = true;
        cam->ActionBullet(10);
        cam->SlowmotionNow(0.5f, 3);
        cam->LengthMult = 0.1f;
        // Detected serves as the blend flag: while it is false the camera jumps here, and once
        // true only the goal moves and Framing eases toward it.
        cam->SetPosition(b->position() + b->right() - b->forward(), cam->Detected);
        cam->CameraOffset = (b->right() - b->forward()) * 0.2f;
        detected = true;
    }
    ActionPreset::FirstDetected(bullet, target, point);
}

void APP_BulletFollowPreset::TargetDetected(Bullet* bullet, BulletHiter* target, Vector3 point) {
    ActionCamera* cam = ActionCam.get();
    if (cam && bullet && !cam->HitTarget && IsEnemy(target)) {
        const Transform* b = bullet->transform();
        cam->Follow = true;
        cam->ActionBullet(10);
        // Eased, not set at once: each unpaused Update halves the gap, so a scale of 0.5 goes to
        // 0.2575, then to about 0.136.
        cam->Slowmotion(0.015f, 10);
        cam->LengthMult = 0.1f;
        cam->FOVTarget = 10;
        cam->FOVspeed = 0.1f;
        cam->SetPosition(b->position() + b->right() - b->forward(), cam->Detected);
        cam->CameraOffset = b->right() * 0.2f - b->forward();
    }
    ActionPreset::TargetDetected(bullet, target, point);
}

void APP_BulletFollowPreset::TargetHited(Bullet* bullet, BulletHiter* target, Vector3 point) {
    ActionCamera* cam = ActionCam.get();
    if (cam && bullet) {
        const Transform* b = bullet->transform();
        // Framing copies the position of ObjectLookAt into lookAtPosition, so the bullet must be
        // let go for the impact point set below to hold.
        if (cam->ObjectLookAt.get() == bullet->gameObject()) cam->ObjectLookAt = nullptr;
        if (IsEnemy(target)) {
            if (detected) {
                cam->ActionBullet(2);
                cam->SlowmotionNow(0.1f, 1.6f);
                cam->Follow = false;
                cam->lookAtPosition = point;
                cam->SetPosition(b->position() + b->right(), false);
                cam->CameraOffset = Vector3();
                cam->ResetFOV();
            } else {
                cam->ResetFOV();
                // Must come after ResetFOV, which writes FOVTarget too; what remains of that call
                // is FOVspeed 1.
                cam->FOVTarget = 20;
                cam->ActionBullet(2);
                cam->SlowmotionNow(0.1f, 1.6f);
                cam->Follow = false;
                cam->SetPosition(point - b->forward() * 5, false);
                cam->lookAtPosition = point;
            }
        }
    }
    ActionPreset::TargetHited(bullet, target, point);
}

LS_COMPONENT(APP_BulletFollowPreset);

}  // namespace ls
