/*
 * ReduceSpeed lowers the creature's health and starts the wait for the bite, while NormalSpeed
 * separately returns the animator to full speed.
 */
#include "game/creatures/SetAnimationSpeed.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/creatures/EnemyAI.h"

namespace ls {

void SetAnimationSpeed::ReduceSpeed() {
    // Only ever lowers: 80 becomes 10, 4 stays 4.
    if (DamageManagerKit* d = dm.get(); d && d->hp > 10) d->hp = 10;
    StartCoroutine(BiteLater());
}

Routine SetAnimationSpeed::BiteLater() {
    co_await WaitForSeconds(3.5f);
    if (EnemyAI* ai = enemyAi.get()) ai->AttackAfterSlowMotion();
}

void SetAnimationSpeed::NormalSpeed() {
    if (Animator* a = anim.get()) a->speed = 1;
}

LS_COMPONENT(SetAnimationSpeed);

}  // namespace ls
