#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/shop/Cars.h"
#include "game/shop/WeaponTemplates.h"
#include "game/state/GameData.h"

namespace ls {

// The seven upgradeable attributes, in the order the shop compares its button keys.
struct UpgradeAttribute {
    enum Id { Damage, Clip, Ammo, Zoom, Stability, Range, Reload };
    Id id;
    const char* coinKey;
    const char* diamondKey;
    std::int32_t GunData::*counter;
    std::int32_t GameData::*bound;
    std::vector<std::int32_t> Cars::*coinTable;
    std::vector<std::int32_t> Cars::*diamondTable;
    std::vector<std::int32_t> Cars::*valueTable;  // null: the attribute writes no rifle value
};
extern const std::array<UpgradeAttribute, 7> kUpgradeAttributes;

namespace shop {

constexpr int kRifles = 5;
constexpr int kTableLength = 4;  // one entry per upgrade a new record's bound (3) allows

// The catalogue from its JSON text: at least five rifles, every table the shop reads with at least four
// entries. Anything else is refused with one line naming `file`, the rifle and the field; out is then
// empty.
bool ParseCatalogue(const std::string& text, const std::string& file, std::vector<Cars>& out);

// Upgrade k + 1 of an attribute written into rifle i's templates: damage into its bullet, clip size into
// the rifle's magazine count and capacity, the ammunition pack into the rifle. Others write nothing.
void WriteUpgrade(const UpgradeAttribute& a, const Cars& car, int k, const test& templates, int rifle);

// Every upgrade the record holds, written into the templates again (they start from their files each run).
void ApplySavedUpgrades(const std::vector<Cars>& catalogue, const test& templates, const GameData& d);

// The shipped catalogue, for the plays that set up their rifles without the shop.
inline constexpr const char* kCatalogueAsset = "data/weapons.json";
// A play's rifle templates by rifle index, and the bullet templates they fire, given the holder's saved
// upgrades from the shipped catalogue; nothing without a holder or a readable catalogue.
void ApplySavedUpgrades(const std::vector<Ref<GameObject>>& rifles);

}  // namespace shop
}  // namespace ls
