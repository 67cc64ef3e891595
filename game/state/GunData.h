#pragma once
#include <cstdint>

namespace ls {

// One rifle's saved progress, indexed like the shop's rifle list. A plain record; the field order is
// the member order of the save file.
struct GunData {
    std::int32_t watchedAds = 0;  // rewarded ads watched toward unlocking this rifle
    std::int32_t GunId = 0;
    std::int32_t Damageupgradecount = 0;
    std::int32_t clipsizeupgradecount = 0;
    std::int32_t AmmoPackupgradeCount = 0;
    std::int32_t ZoomupgradeCount = 0;
    std::int32_t Stabilityupgradecount = 0;
    std::int32_t Rangeupgradecount = 0;
    std::int32_t Reloadtimeupgradecount = 0;
    bool unlocked = false;  // the player owns this rifle

    // Calls visit(name, field) for every saved field in declaration order; Self is GunData or const GunData.
    template <class Self, class Visit>
    static void Fields(Self& g, Visit&& visit) {
        visit("watchedAds", g.watchedAds);
        visit("GunId", g.GunId);
        visit("Damageupgradecount", g.Damageupgradecount);
        visit("clipsizeupgradecount", g.clipsizeupgradecount);
        visit("AmmoPackupgradeCount", g.AmmoPackupgradeCount);
        visit("ZoomupgradeCount", g.ZoomupgradeCount);
        visit("Stabilityupgradecount", g.Stabilityupgradecount);
        visit("Rangeupgradecount", g.Rangeupgradecount);
        visit("Reloadtimeupgradecount", g.Reloadtimeupgradecount);
        visit("unlocked", g.unlocked);
    }

    bool operator==(const GunData&) const = default;
};

}  // namespace ls
