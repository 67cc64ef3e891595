/*
 * Fills the counters in the order of SetTarget calls, and UpdateTarget later finds them by that
 * same order: the first target set is index 0.
 */
#include "game/gameplay/TargetCountManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ls {

// Gives null for an index not yet set or beyond the scene's counters, and both callers then do
// nothing.
GameObject* TargetCountManager::Counter(int index) const {
    if (index < 0 || index >= count || index >= static_cast<int>(targetImages.size())) return nullptr;
    return targetImages[index].get();
}

void TargetCountManager::SetTarget(std::shared_ptr<Texture2D> img, int targetCount) {
    if (count >= 3) {
        Debug::Log("<color=red> Max 3 targets are allowed </color>");
        return;
    }
    // Counted even when no counter exists for it: with two counters, a third target still takes
    // index 2.
    ++count;
    GameObject* counter = Counter(count - 1);
    if (!counter) return;
    if (auto* image = counter->GetComponent<Image>()) image->sprite = std::move(img);
    if (auto* text = counter->GetComponentInChildren<Text>(true)) text->text = std::to_string(targetCount);
    counter->SetActive(true);
}

void TargetCountManager::UpdateTarget(int index, int targetCount) {
    if (GameObject* counter = Counter(index))
        if (auto* text = counter->GetComponentInChildren<Text>(true))
            text->text = std::to_string(targetCount);
}

LS_COMPONENT(TargetCountManager);

}  // namespace ls
