/*
 * Start overwrites the velocity of the bodies it finds instead of adding to it, so motion they had
 * before is lost.
 */
#include "game/weapons/RagdollForceKit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void RagdollForceKit::Start() {
    for (Rigidbody* rb : gameObject()->GetComponentsInChildren<Rigidbody>(true))
        rb->velocity = startingVelocity;
}

LS_COMPONENT(RagdollForceKit);

}  // namespace ls
