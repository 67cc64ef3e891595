/*
 * Uses the clip only for its name; without a clip or an Animator, nothing plays.
 */
#include "game/creatures/RandomAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void RandomAnimation::OnEnable() {
    if (!animClip) return;
    if (auto* a = GetComponent<Animator>()) a->Play(animClip->name);
}

LS_COMPONENT(RandomAnimation);

}  // namespace ls
