#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Tags.h"

namespace ls {

// Looks 5 units ahead from `seePoint` and tells the animator "hardleDetect" for 5 seconds when something
// on `mask` is there (a hurdle to jump).
class AnimControllerKit : public Behaviour {
public:
    Ref<Animator> animator;
    Ref<Transform> seePoint;
    LayerMask mask = LayerMask(-1);

    void Update() override;
    Routine ClearLater();

    template <class B>
    static void Describe(B& b) {
        b.Field("animator", &AnimControllerKit::animator);
        b.Field("seePoint", &AnimControllerKit::seePoint);
        b.Field("mask", &AnimControllerKit::mask);
    }

private:
    bool detected_ = false;
};

}  // namespace ls
