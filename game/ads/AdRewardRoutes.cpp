/*
 * Turns a reward purpose into a call by name on a live screen. For returns the purpose's table
 * entry, the caller resolves its screen, and Call finds the operation in that screen's method
 * table. The table is shared and mutable, so a replaced entry stays until ResetToDefaults.
 */
#include "game/ads/AdRewardRoutes.h"

#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "game/gameplay/GameComplete.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/menus/ModesSelection.h"

namespace ls {

namespace {
AdRewardRoute* Table() {
    static AdRewardRoute routes[AdRewardRoutes::kCount];
    return routes;
}
}  // namespace

void AdRewardRoutes::ResetToDefaults() {
    AdRewardRoute* t = Table();
    // Positions must match the values of ADS_HUB::AdCalling.
    t[0] = {[] { return FindScreen("GunsSelection"); }, "BuyWeaponWithAds", true};
    t[1] = {[]() -> Behaviour* { return GamePlayScene::instance.get(); }, "Revive", false};
    t[2] = {[]() -> Behaviour* { return GameComplete::Instance.get(); }, "DoubleReward", true};
    t[3] = {[]() -> Behaviour* { return ModesSelection::instance.get(); }, "HuntingModeRewardGiven", true};
    t[4] = {[]() -> Behaviour* { return ModesSelection::instance.get(); }, "SurvivalModeRewardGiven", true};
}

AdRewardRoute* AdRewardRoutes::For(int purpose) {
    // The static initialiser fills the table on the first call only, so entries replaced
    // afterwards are kept.
    static const bool filled = (ResetToDefaults(), true);
    (void)filled;
    return purpose >= 0 && purpose < kCount ? &Table()[purpose] : nullptr;
}

bool AdRewardRoutes::Call(Behaviour* screen, std::string_view operation) {
    if (!screen) return false;
    const ComponentType& type = screen->type();
    // A method that takes an argument is refused too, because the call below passes none.
    const MethodEntry* method = type.FindMethod(operation);
    if (!method || method->takesArg) {
        Debug::LogError(type.name + " has no operation \"" + std::string(operation) +
                        "\"; the reward is not granted");
        return false;
    }
    method->call(type.self(screen), {});
    return true;
}

Behaviour* AdRewardRoutes::FindScreen(std::string_view typeName) {
    World* world = World::TryGet();
    if (!world) return nullptr;
    // Names must match exactly, so a class derived from the named one is not found.
    for (Behaviour* b : world->FindObjectsOfType<Behaviour>())
        if (b->type().name == typeName) return b;
    return nullptr;
}

}  // namespace ls
