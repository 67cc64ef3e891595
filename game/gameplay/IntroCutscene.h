#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace ls {

// One camera shot of an intro: the object staged for it, how long it lasts, and where the camera stands.
struct Scenes {
    Ref<GameObject> scene;
    float time = 0;
    bool act = false;
    Ref<Transform> camPosition;

    template <class B>
    static void Describe(B& b) {
        b.Field("scene", &Scenes::scene);
        b.Field("time", &Scenes::time);
        b.Field("act", &Scenes::act);
        b.Field("camPosition", &Scenes::camPosition);
    }
};

// The intro cutscene of Hunter and Survival: its shots one after another from `currentScene` (1-based),
// then the mission panel through the gameplay controller. Deactivating it (the skip) ends the sequence and
// hides the running shot's object and the camera.
class IntroCutscene : public Behaviour {
public:
    std::vector<Scenes> scenes;
    Ref<GameObject> cutsceneCam;
    int currentScene = 1;

    void StartCutscene();
    void OnDisable() override;

    // The shot playing now, 0-based; -1 when none.
    int playingShot() const { return playing_; }

    template <class B>
    static void Describe(B& b) {
        b.Field("scenes", &IntroCutscene::scenes);
        b.Field("cutsceneCam", &IntroCutscene::cutsceneCam);
        b.Field("currentScene", &IntroCutscene::currentScene);
        b.Method("StartCutscene", &IntroCutscene::StartCutscene);
    }

protected:
    int playing_ = -1;

private:
    Routine Play();
    void Finish();
};

}  // namespace ls
