/*
 * Plays a level's shots as a coroutine that places the camera, sets the caption and waits out each
 * duration. Execute first ends a running sequence, then takes the camera from its Animator; Stop
 * hides camera and panel and gives the Animator back. The running_ flag tells whether sequence_ is
 * still live.
 */
#include "game/gameplay/CutsceneManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace ls {

void CutsceneManager::Execute(int level) {
    EndSequence();
    sceneStopped = false;
    // Level 1 is entry 0; level 0 or one past the list ends at once through Stop.
    const int index = level - 1;
    if (index < 0 || index >= static_cast<int>(cutsceneLevel.size())) {
        Stop();
        return;
    }
    // The shots place the camera: its own animation waits until they are over.
    EnableCameraAnimator(false);
    if (GameObject* cam = cutsceneCamera.get()) cam->SetActive(true);
    // Set before the start, so that a sequence finishing without a wait can clear it and not have
    // it set again.
    running_ = true;
    sequence_ = StartCoroutine(Play(index));
    if (!sequence_) running_ = false;  // an inactive object runs no sequence
}

void CutsceneManager::OnDisable() {
    running_ = false;  // deactivation ends the sequence
}

// Each shot is copied before its wait: the list may change while the sequence runs.
Routine CutsceneManager::Play(int index) {
    // The bounds are tested again after each wait, so a shortened list ends the loop.
    for (size_t i = 0; index < static_cast<int>(cutsceneLevel.size()) &&
                       i < cutsceneLevel[static_cast<size_t>(index)].cutscenes.size();
         ++i) {
        const Cutscene shot = cutsceneLevel[static_cast<size_t>(index)].cutscenes[i];
        if (GameObject* cam = cutsceneCamera.get()) {
            if (const Transform* at = shot.CamPosition.get()) cam->transform()->setPosition(at->position());
            if (const GameObject* actor = shot.actor.get()) cam->transform()->LookAt(*actor->transform());
        }
        // A shot without a message leaves the panel as the previous shot left it.
        if (!shot.message.empty())
            if (GameObject* panel = messagePanel.get()) {
                panel->SetActive(true);
                if (auto* text = panel->GetComponentInChildren<Text>(true)) text->text = shot.message;
            }
        // A negative duration counts as zero.
        co_await WaitForSeconds(std::max(0.0f, shot.duration));
    }
    running_ = false;
    if (!sceneStopped) Stop();
}

void CutsceneManager::StopCutscene() {
    sceneStopped = true;
    EndSequence();
    Stop();
}

void CutsceneManager::Stop() {
    if (GameObject* panel = messagePanel.get()) panel->SetActive(false);
    if (GameObject* cam = cutsceneCamera.get()) cam->SetActive(false);
    EnableCameraAnimator(true);
}

void CutsceneManager::EndSequence() {
    // A finished sequence has already cleared running_, so its old handle is not stopped again.
    if (running_ && sequence_) StopCoroutine(sequence_);
    running_ = false;
}

void CutsceneManager::EnableCameraAnimator(bool on) {
    if (GameObject* cam = cutsceneCamera.get())
        if (auto* animator = cam->GetComponent<Animator>()) animator->setEnabled(on);
}

LS_COMPONENT(CutsceneManager);

}  // namespace ls
