/*
 * Turns following on at the first detection and undoes it at the hit, while Shoot clears what an
 * earlier bullet may have left. The slow motion runs on its own timer, apart from that state.
 */
#include "game/bulletcam/APP_Slowmotion.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/weapons/Bullet.h"

namespace ls {

void APP_Slowmotion::Shoot(GameObject* bullet) {
    if (ActionCamera* cam = ActionCam.get()) {
        cam->ObjectFollowing = nullptr;
        cam->ObjectLookAt = nullptr;
        cam->InAction = false;
        cam->Follow = false;
        cam->FOVTarget = 20;
    }
    ActionPreset::Shoot(bullet);
}

void APP_Slowmotion::FirstDetected(Bullet* bullet, BulletHiter* target, Vector3 point) {
    ActionCamera* cam = ActionCam.get();
    if (cam && bullet && !cam->InAction) {
        const Transform* b = bullet->transform();
        cam->Follow = true;
        // ZoomMulti scales both offsets, so the viewing angle stays the same: 1 gives 1 right and
        // 2 back, 3 gives 3 and 6.
        cam->SetPosition(b->position() + b->right() * ZoomMulti - b->forward() * 2 * ZoomMulti, false);
        cam->Slowmotion(0.1f, 1);
    }
    ActionPreset::FirstDetected(bullet, target, point);
}

void APP_Slowmotion::TargetDetected(Bullet* bullet, BulletHiter* target, Vector3 point) {
    ActionPreset::TargetDetected(bullet, target, point);
}

void APP_Slowmotion::TargetHited(Bullet* bullet, BulletHiter* target, Vector3 point) {
    if (ActionCamera* cam = ActionCam.get()) {
        // Gives the other cameras back if an action had taken them, but does not touch the slow
        // motion, which runs out its one real second.
        cam->ClearTarget();
        cam->ResetFOV();
    }
    ActionPreset::TargetHited(bullet, target, point);
}

LS_COMPONENT(APP_Slowmotion);

}  // namespace ls
