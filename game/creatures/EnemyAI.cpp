#include "game/creatures/EnemyAI.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

namespace ls {

void EnemyAI::Freeze() {
    if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic = true;
    if (auto* anim = GetComponent<Animator>()) anim->setEnabled(false);
    if (auto* agent = GetComponent<NavMeshAgent>()) agent->isStopped = true;
    setEnabled(false);
}

void EnemyAI::UnFreeze() {
    if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic = false;
    if (auto* anim = GetComponent<Animator>()) anim->setEnabled(true);
    if (auto* agent = GetComponent<NavMeshAgent>()) agent->isStopped = false;
    setEnabled(true);
}

}  // namespace ls
