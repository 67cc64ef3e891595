/*
 * Runs the staged objects through one coroutine. showing_ records the entry on screen, so a
 * restart or a deactivation midway knows what to hide.
 */
#include "game/gameplay/SimpleCutsceneManager.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"

namespace ls {

void SimpleCutsceneManager::Start() {
    StartCutscene();
}

void SimpleCutsceneManager::StartCutscene() {
    // The old run is stopped first, so it cannot wake later and act on entries of the new one.
    if (sequence_) StopCoroutine(sequence_);
    HideShowing();
    sequence_ = StartCoroutine(Play());
}

Routine SimpleCutsceneManager::Play() {
    for (size_t i = 0; i < scenes.size(); ++i) {
        showing_ = static_cast<int>(i);
        // This copy outlives the wait, so the object shown is the one hidden even if the list
        // changes meanwhile.
        const Ref<GameObject> staged = scenes[i].scene;
        if (GameObject* go = staged.get()) go->SetActive(true);
        co_await WaitForSeconds(std::max(0.0f, scenes[i].time));
        if (GameObject* go = staged.get()) go->SetActive(false);
        showing_ = -1;
    }
    sequence_ = Coroutine();
}

// Deactivation ends the sequence: what it showed goes with it.
void SimpleCutsceneManager::OnDisable() {
    HideShowing();
    sequence_ = Coroutine();
}

void SimpleCutsceneManager::HideShowing() {
    if (showing_ >= 0 && showing_ < static_cast<int>(scenes.size()))
        if (GameObject* go = scenes[static_cast<size_t>(showing_)].scene.get()) go->SetActive(false);
    showing_ = -1;
}

LS_COMPONENT(SimpleCutsceneManager);

}  // namespace ls
