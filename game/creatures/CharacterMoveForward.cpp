/*
 * Start fetches the animator and the body; each fixed step then feeds whichever of them exists.
 */
#include "game/creatures/CharacterMoveForward.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void CharacterMoveForward::Start() {
    animator_ = GetComponent<Animator>();
    rb_ = GetComponent<Rigidbody>();
}

void CharacterMoveForward::FixedUpdate() {
    if (Animator* a = animator_.get()) a->SetFloat("movementX", 2);
    // Replaces the whole velocity. At speed 5 and a fixed step of 0.02 that is 5 * 100 * 0.02 = 10
    // units per second.
    if (Rigidbody* rb = rb_.get()) rb->velocity = transform()->forward() * speed * 100 * Time::fixedDeltaTime;
}

LS_COMPONENT(CharacterMoveForward);

}  // namespace ls
