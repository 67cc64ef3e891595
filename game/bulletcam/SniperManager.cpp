/*
 * Looks up the scene's Environment in Awake and stores it in a static field of AS_SniperKit.
 */
#include "game/bulletcam/SniperManager.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/Environment.h"

namespace ls {

void SniperManager::Awake() {
    AS_SniperKit::Environment = FindObjectOfType<Environment>();
}

LS_COMPONENT(SniperManager);

}  // namespace ls
