#pragma once
#include <cstdint>

#include "game/state/FieldVisitor.h"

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

    // Every saved field in declaration order, which is the member order of the save file; the same list
    // serves scenes and state dumps.
    template <class B>
    static void Describe(B& b) {
        b.Field("watchedAds", &GunData::watchedAds);
        b.Field("GunId", &GunData::GunId);
        b.Field("Damageupgradecount", &GunData::Damageupgradecount);
        b.Field("clipsizeupgradecount", &GunData::clipsizeupgradecount);
        b.Field("AmmoPackupgradeCount", &GunData::AmmoPackupgradeCount);
        b.Field("ZoomupgradeCount", &GunData::ZoomupgradeCount);
        b.Field("Stabilityupgradecount", &GunData::Stabilityupgradecount);
        b.Field("Rangeupgradecount", &GunData::Rangeupgradecount);
        b.Field("Reloadtimeupgradecount", &GunData::Reloadtimeupgradecount);
        b.Field("unlocked", &GunData::unlocked);
    }

    // Calls visit(name, field) for every field of Describe, in its order; Self is the record or const of it.
    template <class Self, class Visit>
    static void Fields(Self& self, Visit&& visit) {
        FieldVisitor<Self, Visit> v{self, visit};
        Describe(v);
    }

    bool operator==(const GunData&) const = default;
};

}  // namespace ls
