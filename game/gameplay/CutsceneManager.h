#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace ls {

// One shot of a level's cutscene: where the camera stands, what it looks at, and an optional caption.
struct Cutscene {
    Ref<GameObject> actor;
    Ref<Transform> CamPosition;
    std::string message;
    float duration = 0;

    template <class B>
    static void Describe(B& b) {
        b.Field("actor", &Cutscene::actor);
        b.Field("CamPosition", &Cutscene::CamPosition);
        b.Field("message", &Cutscene::message);
        b.Field("duration", &Cutscene::duration);
    }
};

// The shots of one Campaign level.
struct CutsceneLevel {
    std::vector<Cutscene> cutscenes;

    template <class B>
    static void Describe(B& b) {
        b.Field("cutscenes", &CutsceneLevel::cutscenes);
    }
};

// Per-level camera shots with captions. Nothing in the game starts it: a scene may bind `Execute` to an
// event. A level it has no entry for ends at once, as a finished one does (panel and camera hidden).
class CutsceneManager : public Behaviour {
public:
    Ref<GameObject> cutsceneCamera;
    Ref<GameObject> messagePanel;  // with a child text
    std::vector<CutsceneLevel> cutsceneLevel;
    bool sceneStopped = false;

    // Plays the shots of `level` (1-based); a sequence already running gives way to it.
    void Execute(int level);
    void StopCutscene();
    void OnDisable() override;
    bool playing() const { return running_; }

    template <class B>
    static void Describe(B& b) {
        b.Field("cutsceneCamera", &CutsceneManager::cutsceneCamera);
        b.Field("messagePanel", &CutsceneManager::messagePanel);
        b.Field("cutsceneLevel", &CutsceneManager::cutsceneLevel);
        b.Field("sceneStopped", &CutsceneManager::sceneStopped);
        b.Method("Execute", &CutsceneManager::Execute);
        b.Method("StopCutscene", &CutsceneManager::StopCutscene);
    }

private:
    Routine Play(int index);
    void Stop();
    void EndSequence();
    void EnableCameraAnimator(bool on);

    Coroutine sequence_;
    bool running_ = false;
};

}  // namespace ls
