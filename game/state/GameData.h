#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/state/FieldVisitor.h"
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

    // Every saved field in declaration order, which is the member order of the save file; the same list
    // serves scenes and state dumps.
    template <class B>
    static void Describe(B& b) {
        b.Field("balance", &GameData::balance);
        b.Field("Diamonds", &GameData::Diamonds);
        b.Field("levelsUnlocked", &GameData::levelsUnlocked);
        b.Field("selectedGun", &GameData::selectedGun);
        b.Field("equipedGun", &GameData::equipedGun);
        b.Field("huntingRecord", &GameData::huntingRecord);
        b.Field("survivalRecord", &GameData::survivalRecord);
        b.Field("huntingWatchedAds", &GameData::huntingWatchedAds);
        b.Field("survivalWatchedAds", &GameData::survivalWatchedAds);
        b.Field("DamageUpgradeCount", &GameData::DamageUpgradeCount);
        b.Field("maxclipsizeupgrade", &GameData::maxclipsizeupgrade);
        b.Field("maxAmmoPackupgrade", &GameData::maxAmmoPackupgrade);
        b.Field("maxZoomupgrade", &GameData::maxZoomupgrade);
        b.Field("maxDamageUpgrade", &GameData::maxDamageUpgrade);
        b.Field("maxStabilityUpgrade", &GameData::maxStabilityUpgrade);
        b.Field("maxRangeUpgrade", &GameData::maxRangeUpgrade);
        b.Field("maxReloadTimeUpgrade", &GameData::maxReloadTimeUpgrade);
        b.Field("carData", &GameData::carData);
    }

    // Calls visit(name, field) for every field of Describe, in its order; Self is the record or const of it.
    template <class Self, class Visit>
    static void Fields(Self& self, Visit&& visit) {
        FieldVisitor<Self, Visit> v{self, visit};
        Describe(v);
    }

    bool operator==(const GameData&) const = default;
};

}  // namespace ls
