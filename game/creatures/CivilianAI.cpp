#include "game/creatures/CivilianAI.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"

namespace ls {

void CivilianAI::Freeze() {
    if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic = true;
    if (auto* anim = GetComponent<Animator>()) anim->setEnabled(false);
    setEnabled(false);
}

void CivilianAI::UnFreeze() {
    if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic = false;
    if (auto* anim = GetComponent<Animator>()) anim->setEnabled(true);
    setEnabled(true);
}

}  // namespace ls
