#pragma once
#include "engine/core/Component.h"

namespace ls {

// A scripted 500-point hit on the player, bound to a scene or animation event.
class HurtPlayer : public Behaviour {
public:
    void Damage();

    template <class B>
    static void Describe(B& b) {
        b.Method("Damage", &HurtPlayer::Damage);
    }
};

}  // namespace ls
