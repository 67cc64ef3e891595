#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ls {

// A dead body that sinks into the ground, about one unit per second, after `fallAfterSec`; from then
// its rigid bodies (its own and its ragdoll parts') are kinematic, and it is removed once it is buried
// (sunk by its colliders' height and kBuriedMargin) or has made its 10000 steps down.
class EnemyDeath : public Behaviour {
public:
    float fallAfterSec = 4;
    static constexpr float kBuriedMargin = 3;  // units: ground sloping under a body lying across it

    void Start() override;
    Routine Sink();

    template <class B>
    static void Describe(B& b) {
        b.Field("fallAfterSec", &EnemyDeath::fallAfterSec);
    }
};

}  // namespace ls
