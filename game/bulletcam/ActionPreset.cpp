/*
 * Turns a bullet's reports into field writes on the action camera. Start looks the camera up, and
 * each report fetches it from the reference, gives up when there is none, and copies this preset's
 * BaseDistance along with its own data. A hit leaves HitTarget set, which the destroy report reads
 * to decide whether to clear the camera's target. The terrain helpers work on positions alone.
 */
#include "game/bulletcam/ActionPreset.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/TerrainCollider.h"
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
    cam->ObjectLookAtRoot = target ? target->Root() : nullptr;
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
    // Only a bullet that ended without a hit clears the target and resets the time here; after a
    // hit both are left as they are.
    if (!cam->HitTarget) {
        cam->ClearTarget();
        cam->TimeSet(1);
    }
}

RaycastHit ActionPreset::PositionOnTerrain(Vector3 position) {
    RaycastHit hit;
    hit.point = position;
    if (!FindObjectOfType<TerrainCollider>()) {
        Debug::Log("No Terrain");
        return hit;
    }
    // A separate result keeps `hit` untouched, so a failed cast still returns the caller's
    // position.
    RaycastHit down;
    if (Physics::Raycast(position, Vector3::down(), down)) return down;
    return hit;
}

Vector3 ActionPreset::TerrainFloor(Vector3 position) {
    // The ray starts 100 units up so that ground above a sunken position is found too. With ground
    // at height 5, a position at 3 comes back at 6, and one at 5.5 is unchanged.
    const RaycastHit hit = PositionOnTerrain(position + Vector3::up() * 100);
    if (position.y < hit.point.y) position.y = hit.point.y + 1;
    return position;
}

// The offsets are drawn independently, so the area is a square and not a circle: size 10 can move
// a point 10 along both axes, about 14 units away. Height is kept.
Vector3 ActionPreset::GetRandomArea(Vector3 position, float size) {
    const float a = Random::Range(-size, size);
    const float b = Random::Range(-size, size);
    return position + Vector3(a, 0, b);
}

LS_COMPONENT(ActionPreset);

}  // namespace ls
