#include "game/state/SingleClass.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/state/SaveAndLoadManager.h"

namespace ls {

void SingleClass::Awake() {
    if (!Instance) {
        Instance = this;
        DontDestroyOnLoad(gameObject());
    }
    // Defaults first, written only when there is no save yet; then whatever the save holds.
    data = SaveAndLoadManager::LoadAtStartUp();
}

LS_COMPONENT(SingleClass);

}  // namespace ls
