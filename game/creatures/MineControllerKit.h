#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ls {

// A mine: a creature that steps on it blows up with it, and walkers stop being generated.
class MineControllerKit : public Behaviour {
public:
    Ref<GameObject> explosion;

    void OnTriggerEnter(Collider* other) override;

    template <class B>
    static void Describe(B& b) {
        b.Field("explosion", &MineControllerKit::explosion);
    }

private:
    bool blown_ = false;
};

}  // namespace ls
