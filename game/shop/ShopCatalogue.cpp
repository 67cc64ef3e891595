/*
 * Turns the catalogue's JSON into checked per-rifle tables and writes bought upgrades into the
 * weapon templates. ParseCatalogue yields one Cars entry per rifle, ApplySavedUpgrades pairs those
 * entries with the counters of the saved record, and WriteUpgrade sets the resulting value on a
 * bullet or rifle template. Member pointers in kUpgradeAttributes let one loop serve all the
 * attributes. Values are assigned, not added, so applying the same record twice gives the same
 * templates.
 */
#include "game/shop/ShopCatalogue.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextAsset.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/state/SingleClass.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunKit.h"

namespace ls {

// An entry with a null value table still has a counter, a bound and prices, but WriteUpgrade
// returns at once for it. The upgrade panel's rows follow this same order, so moving an entry here
// means moving its row too.
const std::array<UpgradeAttribute, 7> kUpgradeAttributes{{
    {UpgradeAttribute::Damage, "damagewithprice", "damagewithDiamond", &GunData::Damageupgradecount,
     &GameData::maxDamageUpgrade, &Cars::DamageUpgradeprice, &Cars::DamageUpgradeDiamond,
     &Cars::Damageupgrdes},
    {UpgradeAttribute::Clip, "clipwithprice", "clipwithDiamond", &GunData::clipsizeupgradecount,
     &GameData::maxclipsizeupgrade, &Cars::ClipSizeUpgradeprice, &Cars::ClipSizeUpgradeDiamond,
     &Cars::clipsizeupgrdes},
    {UpgradeAttribute::Ammo, "ammowithprice", "ammowithDiamond", &GunData::AmmoPackupgradeCount,
     &GameData::maxAmmoPackupgrade, &Cars::AmmoPackUpgradeprice, &Cars::AmmoPackUpgradeDiamond,
     &Cars::AmmoPackupgrdes},
    {UpgradeAttribute::Zoom, "zoomwithprice", "zoomwithDiamond", &GunData::ZoomupgradeCount,
     &GameData::maxZoomupgrade, &Cars::ZoomUpgradeprice, &Cars::ZoomUpgradeDiamond, nullptr},
    {UpgradeAttribute::Stability, "stabilitywithprice", "stabilitywithDiamond",
     &GunData::Stabilityupgradecount, &GameData::maxStabilityUpgrade, &Cars::StabilityUpgradeprice,
     &Cars::StabilityUpgradeDiamond, nullptr},
    {UpgradeAttribute::Range, "Rangewithprice", "RangewithDiamond", &GunData::Rangeupgradecount,
     &GameData::maxRangeUpgrade, &Cars::RangeUpgradeprice, &Cars::RangeUpgradeDiamond, nullptr},
    {UpgradeAttribute::Reload, "Reloadwithprice", "ReloadwithDiamond", &GunData::Reloadtimeupgradecount,
     &GameData::maxReloadTimeUpgrade, &Cars::ReloadtimeUpgradeprice, &Cars::ReloadtimeUpgradeDiamond,
     nullptr},
}};

namespace shop {

namespace {
struct Table {
    const char* name;
    std::vector<std::int32_t> Cars::*table;
};
// Drives both passes of ParseCatalogue: presence before decoding, length after it. A table added
// here becomes mandatory for every rifle in the file.
constexpr Table kReadTables[] = {
    {"Damageupgrdes", &Cars::Damageupgrdes},
    {"DamageUpgradeprice", &Cars::DamageUpgradeprice},
    {"DamageUpgradeDiamond", &Cars::DamageUpgradeDiamond},
    {"clipsizeupgrdes", &Cars::clipsizeupgrdes},
    {"ClipSizeUpgradeprice", &Cars::ClipSizeUpgradeprice},
    {"ClipSizeUpgradeDiamond", &Cars::ClipSizeUpgradeDiamond},
    {"AmmoPackupgrdes", &Cars::AmmoPackupgrdes},
    {"AmmoPackUpgradeprice", &Cars::AmmoPackUpgradeprice},
    {"AmmoPackUpgradeDiamond", &Cars::AmmoPackUpgradeDiamond},
    {"ZoomLengthValues", &Cars::ZoomLengthValues},
    {"ZoomUpgradeprice", &Cars::ZoomUpgradeprice},
    {"ZoomUpgradeDiamond", &Cars::ZoomUpgradeDiamond},
    {"StabilityUpgradeprice", &Cars::StabilityUpgradeprice},
    {"StabilityUpgradeDiamond", &Cars::StabilityUpgradeDiamond},
    {"RangeUpgradeprice", &Cars::RangeUpgradeprice},
    {"RangeUpgradeDiamond", &Cars::RangeUpgradeDiamond},
    {"ReloadtimeUpgradeprice", &Cars::ReloadtimeUpgradeprice},
    {"ReloadtimeUpgradeDiamond", &Cars::ReloadtimeUpgradeDiamond},
};

// Empties out as well as logging, so entries decoded before a later check failed never reach the
// caller. The constant false lets each check end in a single return.
bool Refuse(const std::string& file, const std::string& what, std::vector<Cars>& out) {
    Debug::LogError(file + ": " + what);
    out.clear();
    return false;
}
}  // namespace

bool ParseCatalogue(const std::string& text, const std::string& file, std::vector<Cars>& out) {
    out.clear();
    // With exceptions switched off, a syntax error comes back as a discarded value, which has to
    // be tested before anything is looked up in the document.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Refuse(file, "bad JSON", out);
    if (!doc.is_object() || !doc.contains("Items") || !doc["Items"].is_array())
        return Refuse(file, "expected an object with an \"Items\" array", out);
    const Json& items = doc["Items"];
    // More rifles than kRifles are accepted, but the extra ones must pass the same checks as the
    // rest.
    if (items.size() < static_cast<size_t>(kRifles))
        return Refuse(
            file,
            "Items: " + std::to_string(items.size()) + " rifles, the shop needs " + std::to_string(kRifles),
            out);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string at = "Items[" + std::to_string(i) + "]";
        if (!items[i].is_object()) return Refuse(file, at + ": not an object", out);
        // Presence is tested on the raw JSON, so a lost table is reported as missing before
        // anything is decoded.
        for (const Table& t : kReadTables)
            if (!items[i].contains(t.name)) return Refuse(file, at + "." + t.name + ": missing", out);
        if (!items[i].contains("AdsPrice")) return Refuse(file, at + ".AdsPrice: missing", out);
    }
    ReadContext ctx;
    if (!FieldCodec<std::vector<Cars>>::Read(items, out, ctx)) return Refuse(file, "Items" + ctx.error, out);
    // Longer tables pass. A third rifle with only three damage values is refused with
    // "Items[2].Damageupgrdes: 3 entries, needs 4".
    for (size_t i = 0; i < out.size(); ++i)
        for (const Table& t : kReadTables)
            if ((out[i].*t.table).size() < static_cast<size_t>(kTableLength))
                return Refuse(file,
                              "Items[" + std::to_string(i) + "]." + t.name + ": " +
                                  std::to_string((out[i].*t.table).size()) + " entries, needs " +
                                  std::to_string(kTableLength),
                              out);
    return true;
}

// k is a zero-based table index, so the second upgrade arrives as k = 1. An attribute without a
// value table, a k outside the table, or a rifle without a template or the needed component is
// passed over silently. Callers give a rifle index of 0 or more.
void WriteUpgrade(const UpgradeAttribute& a, const Cars& car, int k, const test& templates, int rifle) {
    if (!a.valueTable || k < 0 || k >= static_cast<int>((car.*a.valueTable).size())) return;
    const int value = (car.*a.valueTable)[k];
    // Damage sits on the bullet template, so it is handled before the rifle lookup and reaches the
    // bullet even when the rifle template is absent.
    if (a.id == UpgradeAttribute::Damage) {
        if (rifle < static_cast<int>(templates.bullet.size()))
            if (GameObject* b = templates.bullet[rifle].get())
                if (Bullet* bullet = b->GetComponentInChildren<Bullet>(true)) bullet->Damage = value;
        return;
    }
    if (rifle >= static_cast<int>(templates.cars.size())) return;
    GameObject* g = templates.cars[rifle].Gun.get();
    GunKit* gun = g ? g->GetComponentInChildren<GunKit>(true) : nullptr;
    if (!gun) return;
    if (a.id == UpgradeAttribute::Clip) {
        // The capacity too: the next reload refills the magazine to ClipSize.
        gun->Clip = value;
        gun->ClipSize = value;
    } else if (a.id == UpgradeAttribute::Ammo) {
        gun->AmmoPack = value;
    }
}

void ApplySavedUpgrades(const std::vector<Cars>& catalogue, const test& templates, const GameData& d) {
    // A rifle needs both a catalogue entry and a record entry: with six in the catalogue and five
    // in the record, the sixth is left alone.
    const size_t rifles = std::min(catalogue.size(), d.carData.size());
    for (size_t i = 0; i < rifles; ++i)
        for (const UpgradeAttribute& a : kUpgradeAttributes) {
            const int k = d.carData[i].*a.counter;
            // Each table entry is a full value, not an increment, so writing the latest one is
            // enough: a counter of 3 writes entry 2, and a counter of 0 keeps the template's own
            // value.
            if (k > 0) WriteUpgrade(a, catalogue[i], k - 1, templates, static_cast<int>(i));
        }
}

// Builds the two template lists from bare rifles and hands them to the overload above. The
// catalogue is loaded and parsed again on each call that has a holder and rifles.
void ApplySavedUpgrades(const std::vector<Ref<GameObject>>& rifles) {
    const SingleClass* holder = SingleClass::Instance.get();
    if (!holder || rifles.empty()) return;
    std::string error;
    const auto text = Assets::Load<TextAsset>(kCatalogueAsset, error);
    std::vector<Cars> catalogue;
    if (!text) {
        Debug::LogError(std::string(kCatalogueAsset) + ": " + error);
        return;
    }
    if (!ParseCatalogue(text->text, kCatalogueAsset, catalogue)) return;
    test templates;
    for (const Ref<GameObject>& rifle : rifles) {
        const GunKit* gun = rifle ? rifle->GetComponentInChildren<GunKit>(true) : nullptr;
        // Both lists grow by one even for a null rifle or one without a GunKit. Skipping such an
        // entry would shift the later rifles onto the wrong catalogue and record entries.
        templates.cars.push_back({rifle});
        templates.bullet.push_back(gun ? gun->Bullets : Ref<GameObject>());
    }
    ApplySavedUpgrades(catalogue, templates, holder->data);
}

}  // namespace shop
}  // namespace ls
