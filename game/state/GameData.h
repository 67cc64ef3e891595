#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/state/GunData.h"

namespace ls {

// The player's whole progress, saved as one record. The field order is the member order of the save
// file. Invariants: carData has kRifleCount entries, levelsUnlocked stays in 1..30, counters >= 0.
struct GameData {
    static constexpr std::size_t kRifleCount = 5;

    std::int32_t balance = 100;  // coins
    std::int32_t Diamonds = 1;
    std::int32_t levelsUnlocked = 1;  // highest Campaign level that may be played
    std::int32_t selectedGun = 0;
    std::int32_t equipedGun = 0;  // index of the rifle carried into gameplay
    float huntingRecord = 0;
    float survivalRecord = 0;  // longest Survival time in seconds
    std::int32_t huntingWatchedAds = 0;
    std::int32_t survivalWatchedAds = 0;
    std::int32_t DamageUpgradeCount = 0;
    std::int32_t maxclipsizeupgrade = 3;  // upper bounds of the per-rifle upgrade counters
    std::int32_t maxAmmoPackupgrade = 3;
    std::int32_t maxZoomupgrade = 3;
    std::int32_t maxDamageUpgrade = 3;
    std::int32_t maxStabilityUpgrade = 3;
    std::int32_t maxRangeUpgrade = 3;
    std::int32_t maxReloadTimeUpgrade = 3;
    std::vector<GunData> carData;

    // A new record: the defaults above and kRifleCount fresh rifles, the first one owned.
    GameData();

    // Replaces every rifle entry with a fresh one and unlocks entry 0; discards rifle progress.
    void InitializeCarNames();

    // Calls visit(name, field) for every saved field in declaration order (carData last, as a vector).
    template <class Self, class Visit>
    static void Fields(Self& d, Visit&& visit) {
        visit("balance", d.balance);
        visit("Diamonds", d.Diamonds);
        visit("levelsUnlocked", d.levelsUnlocked);
        visit("selectedGun", d.selectedGun);
        visit("equipedGun", d.equipedGun);
        visit("huntingRecord", d.huntingRecord);
        visit("survivalRecord", d.survivalRecord);
        visit("huntingWatchedAds", d.huntingWatchedAds);
        visit("survivalWatchedAds", d.survivalWatchedAds);
        visit("DamageUpgradeCount", d.DamageUpgradeCount);
        visit("maxclipsizeupgrade", d.maxclipsizeupgrade);
        visit("maxAmmoPackupgrade", d.maxAmmoPackupgrade);
        visit("maxZoomupgrade", d.maxZoomupgrade);
        visit("maxDamageUpgrade", d.maxDamageUpgrade);
        visit("maxStabilityUpgrade", d.maxStabilityUpgrade);
        visit("maxRangeUpgrade", d.maxRangeUpgrade);
        visit("maxReloadTimeUpgrade", d.maxReloadTimeUpgrade);
        visit("carData", d.carData);
    }

    bool operator==(const GameData&) const = default;
};

}  // namespace ls
