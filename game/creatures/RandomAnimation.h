#pragma once
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace ls {

// Plays the animator state named like `animClip` when enabled.
class RandomAnimation : public Behaviour {
public:
    std::shared_ptr<AnimationClip> animClip;

    void OnEnable() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("animClip", &RandomAnimation::animClip);
    }
};

}  // namespace ls
