/*
 * Holds one rifle's catalogue record and names its fields for reflection. Each of the seven
 * attributes has one plain number and three parallel vectors: values, coin prices and diamond
 * prices. The shop reads both price vectors at the same k, and shows an upgrade as maxed once
 * either of them runs out.
 */
#pragma once
#include <cstdint>
#include <vector>

namespace ls {

// One rifle's entry of the weapon catalogue: prices and the upgrade tables, indexed by the upgrade
// counter k (the value or price of upgrade k + 1).
struct Cars {
    std::int32_t GoldPrice = 0;
    // A count of watched ads, not money: the shop unlocks the rifle when the saved count reaches
    // it. At 3 the third ad unlocks it; at 0 the first one does.
    std::int32_t AdsPrice = 0;
    std::int32_t Damage = 0;
    // One k picks the value and both of its prices, so an entry added to one vector needs a
    // partner in the other two.
    std::vector<std::int32_t> Damageupgrdes, DamageUpgradeprice, DamageUpgradeDiamond;
    std::int32_t clipsize = 0;
    std::vector<std::int32_t> clipsizeupgrdes, ClipSizeUpgradeprice, ClipSizeUpgradeDiamond;
    std::int32_t AmmoPack = 0;
    std::vector<std::int32_t> AmmoPackupgrdes, AmmoPackUpgradeprice, AmmoPackUpgradeDiamond;
    std::int32_t zoomLenth = 0;
    // The shop's zoom row shows these values directly, holding at the last one when k runs past
    // the end.
    std::vector<std::int32_t> ZoomLengthValues, ZoomUpgradeprice, ZoomUpgradeDiamond;
    std::int32_t Stability = 0;
    std::vector<std::int32_t> Stabilityupgrdes, StabilityUpgradeprice, StabilityUpgradeDiamond;
    std::int32_t Range = 0;
    std::vector<std::int32_t> Rangeupgrdes, RangeUpgradeprice, RangeUpgradeDiamond;
    std::int32_t Reloadtime = 0;
    std::vector<std::int32_t> Reloadtimeupgrdes, ReloadtimeUpgradeprice, ReloadtimeUpgradeDiamond;

    template <class B>
    static void Describe(B& b) {
        // The builder receives the quoted name separately from the member, so renaming a member
        // does not change its string. Keep the spellings as they are unless whatever reads them
        // changes too.
        b.Field("GoldPrice", &Cars::GoldPrice);
        b.Field("AdsPrice", &Cars::AdsPrice);
        b.Field("Damage", &Cars::Damage);
        b.Field("Damageupgrdes", &Cars::Damageupgrdes);
        b.Field("DamageUpgradeprice", &Cars::DamageUpgradeprice);
        b.Field("DamageUpgradeDiamond", &Cars::DamageUpgradeDiamond);
        b.Field("clipsize", &Cars::clipsize);
        b.Field("clipsizeupgrdes", &Cars::clipsizeupgrdes);
        b.Field("ClipSizeUpgradeprice", &Cars::ClipSizeUpgradeprice);
        b.Field("ClipSizeUpgradeDiamond", &Cars::ClipSizeUpgradeDiamond);
        b.Field("AmmoPack", &Cars::AmmoPack);
        b.Field("AmmoPackupgrdes", &Cars::AmmoPackupgrdes);
        b.Field("AmmoPackUpgradeprice", &Cars::AmmoPackUpgradeprice);
        b.Field("AmmoPackUpgradeDiamond", &Cars::AmmoPackUpgradeDiamond);
        b.Field("zoomLenth", &Cars::zoomLenth);
        b.Field("ZoomLengthValues", &Cars::ZoomLengthValues);
        b.Field("ZoomUpgradeprice", &Cars::ZoomUpgradeprice);
        b.Field("ZoomUpgradeDiamond", &Cars::ZoomUpgradeDiamond);
        b.Field("Stability", &Cars::Stability);
        b.Field("Stabilityupgrdes", &Cars::Stabilityupgrdes);
        b.Field("StabilityUpgradeprice", &Cars::StabilityUpgradeprice);
        b.Field("StabilityUpgradeDiamond", &Cars::StabilityUpgradeDiamond);
        b.Field("Range", &Cars::Range);
        b.Field("Rangeupgrdes", &Cars::Rangeupgrdes);
        b.Field("RangeUpgradeprice", &Cars::RangeUpgradeprice);
        b.Field("RangeUpgradeDiamond", &Cars::RangeUpgradeDiamond);
        b.Field("Reloadtime", &Cars::Reloadtime);
        b.Field("Reloadtimeupgrdes", &Cars::Reloadtimeupgrdes);
        b.Field("ReloadtimeUpgradeprice", &Cars::ReloadtimeUpgradeprice);
        b.Field("ReloadtimeUpgradeDiamond", &Cars::ReloadtimeUpgradeDiamond);
    }
};

}  // namespace ls
