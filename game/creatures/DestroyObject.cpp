/*
 * Schedules the removal once, at start, by passing Destroy a delay.
 */
#include "game/creatures/DestroyObject.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void DestroyObject::Start() {
    Destroy(gameObject(), duration);
}

LS_COMPONENT(DestroyObject);

}  // namespace ls
