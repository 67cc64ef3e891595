/*
 * Fills a new record with default rifles and makes sure entry 0 is unlocked.
 */
#include "game/state/GameData.h"

namespace ls {

GameData::GameData() : carData(kRifleCount) {
    InitializeCarNames();
}

void GameData::InitializeCarNames() {
    for (auto& gun : carData) gun = GunData{};
    if (!carData.empty()) carData[0].unlocked = true;
}

}  // namespace ls
