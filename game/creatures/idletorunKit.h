#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace ls {

// A creature that strolls towards the object tagged "target", starting 15 seconds late, and runs there
// once the player has fired.
class idletorunKit : public Behaviour {
public:
    Ref<Transform> target;
    float speed = 6;
    float walkspeed = 1.5f;

    void Start() override;
    void Update() override;
    void WalkStep();

    template <class B>
    static void Describe(B& b) {
        b.Field("target", &idletorunKit::target);
        b.Field("speed", &idletorunKit::speed);
        b.Field("walkspeed", &idletorunKit::walkspeed);
        b.Method("WalkStep", &idletorunKit::WalkStep);
    }

private:
    void StepTowards(float distance);
    Ref<Animator> animator_;
};

}  // namespace ls
