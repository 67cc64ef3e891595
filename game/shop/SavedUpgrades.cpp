/*
 * Parses the catalogue and writes the holder's saved upgrades into the shared templates; the
 * holder's static instance must be set before this Awake runs, or nothing is applied.
 */
#include "game/shop/SavedUpgrades.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "game/shop/ShopCatalogue.h"
#include "game/state/SingleClass.h"

namespace ls {

void SavedUpgrades::Awake() {
    const SingleClass* holder = SingleClass::Instance.get();
    if (!holder || holder->gameObject() != gameObject() || !jsonFile) return;
    std::vector<Cars> catalogue;
    if (shop::ParseCatalogue(jsonFile->text, jsonFile->path, catalogue))
        shop::ApplySavedUpgrades(catalogue, data1, holder->data);
}

LS_COMPONENT(SavedUpgrades);

}  // namespace ls
