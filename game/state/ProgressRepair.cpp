/*
 * Forces a loaded record into range in one pass, editing it in place and collecting the names of
 * the fields it altered. Order matters: the upgrade bounds are clamped before the rifle counters
 * that take their limits from them, and the rifle list gets its full size before it is indexed.
 */
#include "game/state/ProgressRepair.h"

#include <algorithm>

namespace ls {

namespace {
constexpr int kMaxLevel = 30;
constexpr int kMaxBound = 3;  // the catalogue's tables hold four entries

struct Repair {
    std::string changed;
    // Notes the name only when the value moved. Rifle counters carry no index, so one name can
    // appear several times.
    void Clamp(const char* name, std::int32_t& v, std::int32_t lo, std::int32_t hi) {
        const std::int32_t r = std::clamp(v, lo, hi);
        if (r == v) return;
        v = r;
        if (!changed.empty()) changed += ", ";
        changed += name;
    }
};
}  // namespace

std::string RepairProgress(GameData& d) {
    Repair r;
    r.Clamp("balance", d.balance, 0, INT32_MAX);
    r.Clamp("Diamonds", d.Diamonds, 0, INT32_MAX);
    r.Clamp("levelsUnlocked", d.levelsUnlocked, 1, kMaxLevel);
    r.Clamp("huntingWatchedAds", d.huntingWatchedAds, 0, INT32_MAX);
    r.Clamp("survivalWatchedAds", d.survivalWatchedAds, 0, INT32_MAX);
    r.Clamp("maxclipsizeupgrade", d.maxclipsizeupgrade, 0, kMaxBound);
    r.Clamp("maxAmmoPackupgrade", d.maxAmmoPackupgrade, 0, kMaxBound);
    r.Clamp("maxZoomupgrade", d.maxZoomupgrade, 0, kMaxBound);
    r.Clamp("maxDamageUpgrade", d.maxDamageUpgrade, 0, kMaxBound);
    r.Clamp("maxStabilityUpgrade", d.maxStabilityUpgrade, 0, kMaxBound);
    r.Clamp("maxRangeUpgrade", d.maxRangeUpgrade, 0, kMaxBound);
    r.Clamp("maxReloadTimeUpgrade", d.maxReloadTimeUpgrade, 0, kMaxBound);
    // Growing appends default entries, which are locked; shrinking drops the tail. The indexing
    // below relies on this size.
    if (d.carData.size() != GameData::kRifleCount) {
        d.carData.resize(GameData::kRifleCount);
        r.changed += r.changed.empty() ? "carData" : ", carData";
    }
    if (!d.carData[0].unlocked) {
        d.carData[0].unlocked = true;
        r.changed += r.changed.empty() ? "carData[0].unlocked" : ", carData[0].unlocked";
    }
    for (GunData& g : d.carData) {
        r.Clamp("watchedAds", g.watchedAds, 0, INT32_MAX);
        // With maxDamageUpgrade at 3, a count of 7 becomes 4 and a count of -2 becomes 0.
        r.Clamp("Damageupgradecount", g.Damageupgradecount, 0, d.maxDamageUpgrade + 1);
        r.Clamp("clipsizeupgradecount", g.clipsizeupgradecount, 0, d.maxclipsizeupgrade + 1);
        r.Clamp("AmmoPackupgradeCount", g.AmmoPackupgradeCount, 0, d.maxAmmoPackupgrade + 1);
        r.Clamp("ZoomupgradeCount", g.ZoomupgradeCount, 0, d.maxZoomupgrade + 1);
        r.Clamp("Stabilityupgradecount", g.Stabilityupgradecount, 0, d.maxStabilityUpgrade + 1);
        r.Clamp("Rangeupgradecount", g.Rangeupgradecount, 0, d.maxRangeUpgrade + 1);
        r.Clamp("Reloadtimeupgradecount", g.Reloadtimeupgradecount, 0, d.maxReloadTimeUpgrade + 1);
    }
    // Clamped before it serves as an index: 9 becomes 4, then 0 if rifle 4 is locked.
    r.Clamp("equipedGun", d.equipedGun, 0, GameData::kRifleCount - 1);
    if (!d.carData[d.equipedGun].unlocked) {
        d.equipedGun = 0;
        r.changed += r.changed.empty() ? "equipedGun" : ", equipedGun";
    }
    return r.changed;
}

}  // namespace ls
