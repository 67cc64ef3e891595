#include "game/state/SingleClass.h"

#include <exception>

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/state/ProgressRepair.h"
#include "game/state/SaveAndLoadManager.h"

namespace ls {

void SingleClass::Awake() {
    const bool first = !Instance;
    if (first) {
        Instance = this;
        DontDestroyOnLoad(gameObject());
        // The stored sound choice holds from the first screen on, not only once the main menu opens.
        AudioListener::volume = PlayerPrefs::GetInt("sound", 0) == 1 ? 0.0f : 1.0f;
    }
    // Defaults first, written only when there is no save yet; then whatever the save holds.
    data = SaveAndLoadManager::LoadAtStartUp();
    const std::string repaired = RepairProgress(data);
    if (repaired.empty() || !first) return;
    Debug::LogWarning("The save held values out of range; repaired: " + repaired);
    try {
        SaveAndLoadManager::SaveData(data);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("The repaired save could not be written: ") + e.what());
    }
}

LS_COMPONENT(SingleClass);

}  // namespace ls
