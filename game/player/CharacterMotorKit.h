#pragma once
#include "engine/core/Component.h"
#include "engine/physics/CharacterController.h"

namespace ls {

// The player's character motor. Here: the character controller it moves, which the rifle's sway reads.
class CharacterMotorKit : public Behaviour {
public:
    Ref<CharacterController> controller;

    void Awake() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("controller", &CharacterMotorKit::controller);
    }
};

}  // namespace ls
