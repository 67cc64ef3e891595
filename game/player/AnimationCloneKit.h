#pragma once
#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

// Plays whatever default clip another legacy animation plays, on its own object's animation.
class AnimationCloneKit : public Behaviour {
public:
    Ref<Animation> Source;

    void Start() override;
    void Update() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("Source", &AnimationCloneKit::Source);
    }
};

}  // namespace ls
