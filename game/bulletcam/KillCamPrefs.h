#pragma once

namespace ls {

// When the kill-shot camera rides a bullet.
enum class KillCamMode {
    Always = 0,
    LongShots = 1,  // a kill farther than 30 units (the default)
    Never = 2,
};

// The player's stored choices for the shot cameras, read where a bullet decides (stored preferences).
struct KillCamPrefs {
    static constexpr const char* kModeKey = "KillCamMode";
    static constexpr const char* kFilmKey = "FilmNonKillingShots";

    static KillCamMode Mode();
    static void SetMode(KillCamMode mode);
    // Whether the action-camera presets film shots that do not kill (on by default).
    static bool FilmNonKillingShots();
    static void SetFilmNonKillingShots(bool film);
};

}  // namespace ls
