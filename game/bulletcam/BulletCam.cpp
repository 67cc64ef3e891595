#include "game/bulletcam/BulletCam.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/ActionCamera.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/weapons/Bullet.h"

namespace ls {

void BulletCam::OnEnable() {
    ++riding_;
}

void BulletCam::OnDisable() {
    --riding_;
}

bool ShotCameraHasView() {
    if (BulletCam::Riding()) return true;
    const ActionCamera* ac = AS_SniperKit::ActionCam.get();
    return ac && ac->cameraTemp;
}

void BulletCam::LateUpdate() {
    // In flight the camera rides its bullet; after the impact it rides a holder left at the impact point.
    Transform* holder = transform()->parent();
    if (!holder || holder->GetComponent<Bullet>()) return;
    const Vector3 impact = holder->position();
    if ((impact - transform()->position()).sqrMagnitude() > 0) transform()->LookAt(impact);
}

void BulletCam::OnDestroy() {
    GamePlayScene* scene = GamePlayScene::instance.get();
    if (!scene) return;
    scene->EnableUI();
    if (GameObject* fps = scene->fpsCamera.get()) fps->SetActive(true);
}

LS_COMPONENT(BulletCam);

}  // namespace ls
