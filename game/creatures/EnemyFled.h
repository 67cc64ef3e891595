#pragma once
#include "engine/core/Component.h"
#include "game/creatures/CreatureOf.h"

namespace ls {

// An escape zone: creatures tagged "Enemy" that reach it count down `failCount`; the step to 0 ends the
// play with "Target Escaped" when `gameOver` is set.
class EnemyFled : public Behaviour {
public:
    int failCount = 1;
    bool destroyOtherObject = false;
    bool gameOver = true;

    void OnTriggerEnter(Collider* other) override;

    template <class B>
    static void Describe(B& b) {
        b.Field("failCount", &EnemyFled::failCount);
        b.Field("destroyOtherObject", &EnemyFled::destroyOtherObject);
        b.Field("gameOver", &EnemyFled::gameOver);
    }

private:
    CreatureSet counted_;
};

}  // namespace ls
