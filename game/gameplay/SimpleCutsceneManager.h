#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace ls {

// One staged object of a simple cutscene and how long it shows.
struct SimpleScene {
    Ref<GameObject> scene;
    float time = 0;

    template <class B>
    static void Describe(B& b) {
        b.Field("scene", &SimpleScene::scene);
        b.Field("time", &SimpleScene::time);
    }
};

// Shows its objects one after another, each for its time, hiding each at its end; when it starts and
// again at each `StartCutscene`, which begins from the first (the one showing is hidden first).
class SimpleCutsceneManager : public Behaviour {
public:
    std::vector<SimpleScene> scenes;

    void Start() override;
    void OnDisable() override;
    void StartCutscene();

    // The entry showing now, 0-based; -1 when none.
    int showing() const { return showing_; }

    template <class B>
    static void Describe(B& b) {
        b.Field("scenes", &SimpleCutsceneManager::scenes);
        b.Method("StartCutscene", &SimpleCutsceneManager::StartCutscene);
    }

private:
    Routine Play();
    void HideShowing();

    Coroutine sequence_;
    int showing_ = -1;
};

}  // namespace ls
