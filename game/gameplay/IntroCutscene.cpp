/*
 * Plays an intro's shots in a coroutine, then hides the camera and tells GamePlayScene to stop the
 * cutscene. The index playing_ links the coroutine with OnDisable, which uses it to clean up a
 * shot cut short.
 */
#include "game/gameplay/IntroCutscene.h"

#include "engine/core/Time.h"
#include "game/gameplay/GamePlayScene.h"

namespace ls {

void IntroCutscene::StartCutscene() {
    Time::SetTimeScale(1);
    if (GameObject* cam = cutsceneCam.get()) cam->SetActive(true);
    StartCoroutine(Play());
}

// Shots are reached by index on each side of the wait: the list may change while a shot plays.
Routine IntroCutscene::Play() {
    // Turns the 1-based currentScene into an index; 0 or less also starts at the first shot.
    const int first = currentScene - 1;
    for (int i = first < 0 ? 0 : first; i < static_cast<int>(scenes.size()); ++i) {
        playing_ = i;
        scenes[i].act = true;
        // Kept apart from the list, so the same object is hidden after the wait even if the entry
        // has changed.
        const Ref<GameObject> staged = scenes[i].scene;
        if (GameObject* go = staged.get()) go->SetActive(true);
        if (GameObject* cam = cutsceneCam.get())
            if (Transform* at = scenes[i].camPosition.get()) {
                // The parent goes first, since the local position and rotation copied next are
                // relative to it.
                cam->transform()->SetParent(at->parent(), false);
                cam->transform()->setLocalPosition(at->localPosition());
                cam->transform()->setLocalRotation(at->localRotation());
            }
        co_await WaitForSeconds(scenes[i].time);
        if (i < static_cast<int>(scenes.size())) scenes[i].act = false;
        if (GameObject* go = staged.get()) go->SetActive(false);
        playing_ = -1;
    }
    Finish();
}

void IntroCutscene::Finish() {
    if (GameObject* cam = cutsceneCam.get()) cam->SetActive(false);
    if (GamePlayScene* game = GamePlayScene::instance.get()) game->StopCutscene();
}

// Does not call Finish, so StopCutscene is not called from here.
void IntroCutscene::OnDisable() {
    if (playing_ >= 0 && playing_ < static_cast<int>(scenes.size())) {
        scenes[playing_].act = false;
        if (GameObject* staged = scenes[playing_].scene.get()) staged->SetActive(false);
    }
    playing_ = -1;
    if (GameObject* cam = cutsceneCam.get()) cam->SetActive(false);
}

}  // namespace ls
