#include "game/bulletcam/BulletCam.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GamePlayScene.h"

namespace ls {

void BulletCam::OnDestroy() {
    GamePlayScene* scene = GamePlayScene::instance.get();
    if (!scene) return;
    scene->EnableUI();
    if (GameObject* fps = scene->fpsCamera.get()) fps->SetActive(true);
}

LS_COMPONENT(BulletCam);

}  // namespace ls
