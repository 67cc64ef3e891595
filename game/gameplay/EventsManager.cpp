/*
 * Publishes the hub on Awake; on destruction it withdraws only its own registration.
 */
#include "game/gameplay/EventsManager.h"

#include "engine/reflect/TypeBuilder.h"

namespace ls {

void EventsManager::Awake() {
    instance = this;
}

void EventsManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

LS_COMPONENT(EventsManager);

}  // namespace ls
