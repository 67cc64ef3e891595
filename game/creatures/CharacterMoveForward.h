#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

namespace ls {

// Runs its object straight ahead by rigid-body velocity, the run animation playing.
class CharacterMoveForward : public Behaviour {
public:
    float speed = 5;

    void Start() override;
    void FixedUpdate() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("speed", &CharacterMoveForward::speed);
    }

private:
    Ref<Animator> animator_;
    Ref<Rigidbody> rb_;
};

}  // namespace ls
