#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ls {

class EnemyAI;
class DamageManagerKit;

// The slow-motion attack of a scripted creature: one more hit kills it, and its bite lands 3.5 seconds on.
class SetAnimationSpeed : public Behaviour {
public:
    Ref<Animator> anim;
    Ref<EnemyAI> enemyAi;
    Ref<DamageManagerKit> dm;

    void ReduceSpeed();
    void NormalSpeed();
    Routine BiteLater();

    template <class B>
    static void Describe(B& b) {
        b.Field("anim", &SetAnimationSpeed::anim);
        b.Field("enemyAi", &SetAnimationSpeed::enemyAi);
        b.Field("dm", &SetAnimationSpeed::dm);
        b.Method("ReduceSpeed", &SetAnimationSpeed::ReduceSpeed);
        b.Method("NormalSpeed", &SetAnimationSpeed::NormalSpeed);
    }
};

}  // namespace ls
