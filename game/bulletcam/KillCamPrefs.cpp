#include "game/bulletcam/KillCamPrefs.h"

#include "engine/platform/PlayerPrefs.h"

namespace ls {

KillCamMode KillCamPrefs::Mode() {
    const int v = PlayerPrefs::GetInt(kModeKey, static_cast<int>(KillCamMode::LongShots));
    // A value from a newer or damaged file falls back to the default.
    if (v < 0 || v > 2) return KillCamMode::LongShots;
    return static_cast<KillCamMode>(v);
}

void KillCamPrefs::SetMode(KillCamMode mode) {
    PlayerPrefs::SetInt(kModeKey, static_cast<int>(mode));
}

bool KillCamPrefs::FilmNonKillingShots() {
    return PlayerPrefs::GetInt(kFilmKey, 1) != 0;
}

void KillCamPrefs::SetFilmNonKillingShots(bool film) {
    PlayerPrefs::SetInt(kFilmKey, film ? 1 : 0);
}

}  // namespace ls
