#include "game/gameplay/IntroCutscene.h"

#include "engine/core/Time.h"
#include "game/gameplay/GamePlayScene.h"

namespace ls {

void IntroCutscene::StartCutscene() {
    Time::SetTimeScale(1);
    if (GameObject* cam = cutsceneCam.get()) cam->SetActive(true);
    StartCoroutine(Play());
}

Routine IntroCutscene::Play() {
    const int first = currentScene - 1;
    for (int i = first < 0 ? 0 : first; i < static_cast<int>(scenes.size()); ++i) {
        Scenes& shot = scenes[i];
        playing_ = i;
        shot.act = true;
        if (GameObject* staged = shot.scene.get()) staged->SetActive(true);
        if (GameObject* cam = cutsceneCam.get())
            if (Transform* at = shot.camPosition.get()) {
                cam->transform()->SetParent(at->parent(), false);
                cam->transform()->setLocalPosition(at->localPosition());
                cam->transform()->setLocalRotation(at->localRotation());
            }
        co_await WaitForSeconds(shot.time);
        shot.act = false;
        if (GameObject* staged = shot.scene.get()) staged->SetActive(false);
        playing_ = -1;
    }
    Finish();
}

void IntroCutscene::Finish() {
    if (GameObject* cam = cutsceneCam.get()) cam->SetActive(false);
    if (GamePlayScene* game = GamePlayScene::instance.get()) game->StopCutscene();
}

void IntroCutscene::OnDisable() {
    if (playing_ >= 0 && playing_ < static_cast<int>(scenes.size())) {
        scenes[playing_].act = false;
        if (GameObject* staged = scenes[playing_].scene.get()) staged->SetActive(false);
    }
    playing_ = -1;
    if (GameObject* cam = cutsceneCam.get()) cam->SetActive(false);
}

}  // namespace ls
