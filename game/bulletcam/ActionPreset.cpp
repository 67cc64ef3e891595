#include "game/bulletcam/ActionPreset.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletHiter.h"

namespace ls {

void ActionPreset::Start() {
    Initialize();
}

void ActionPreset::Initialize() {
    ActionCam = FindObjectOfType<ActionCamera>();
}

void ActionPreset::Shoot(GameObject* bullet) {
    ActionCamera* cam = ActionCam.get();
    if (!cam) return;
    cam->BaseDistance = BaseDistance;
    cam->CurrentBullet = bullet;
}

void ActionPreset::Detection(Bullet* bullet, BulletHiter* target) {
    ActionCamera* cam = ActionCam.get();
    if (!cam) return;
    cam->BaseDistance = BaseDistance;
    cam->Detected = true;
    cam->ObjectLookAtRoot = target ? target->RootObject.get() : nullptr;
    cam->TargetShouldHit = target ? target->gameObject() : nullptr;
    if (bullet) cam->PositionFirstDetect = bullet->transform()->position();
}

void ActionPreset::FirstDetected(Bullet* bullet, BulletHiter* target, Vector3) {
    Detection(bullet, target);
}

void ActionPreset::TargetDetected(Bullet* bullet, BulletHiter* target, Vector3) {
    Detection(bullet, target);
}

void ActionPreset::TargetHited(Bullet*, BulletHiter*, Vector3 point) {
    ActionCamera* cam = ActionCam.get();
    if (!cam) return;
    cam->BaseDistance = BaseDistance;
    cam->HitTarget = true;
    cam->PositionHit = point;
}

void ActionPreset::OnBulletDestroy() {
    ActionCamera* cam = ActionCam.get();
    if (!cam) return;
    cam->BaseDistance = BaseDistance;
    if (!cam->HitTarget) {
        cam->ClearTarget();
        cam->TimeSet(1);
    }
}

LS_COMPONENT(ActionPreset);

}  // namespace ls
