#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace ls {

class Behaviour;

// Where each rewarded-ad purpose is paid: the screen that owns the operation, looked up at the moment of
// the grant, so a screen the player has left is skipped rather than called. Indexed by ADS_HUB::AdCalling.
struct AdRewardRoute {
    std::function<Behaviour*()> screen;  // the live screen, or null
    std::string operation;               // called through the screen's method table
    bool changesProgress = true;         // saved as soon as it is granted
};

struct AdRewardRoutes {
    static constexpr int kCount = 5;
    // The route of a purpose (0 to 4); null for any other value. Tests may replace entries.
    static AdRewardRoute* For(int purpose);
    static void ResetToDefaults();

    // The screen's operation by name; false (with one error line when the screen lacks it) if not called.
    static bool Call(Behaviour* screen, std::string_view operation);
    // The first live, active behaviour of the named class, or null.
    static Behaviour* FindScreen(std::string_view typeName);
};

}  // namespace ls
