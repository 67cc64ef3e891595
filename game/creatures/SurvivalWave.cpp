/*
 * Judges a wave complete by comparing the running count with the size WaveSize gives.
 */
#include "game/creatures/SurvivalWave.h"

#include "game/gameplay/GameplayRules.h"

namespace ls {

bool SurvivalWaveSpawned(int enemyGenerate, const std::vector<int>& enemyWaveCount, int wave) {
    return enemyGenerate >= WaveSize(enemyWaveCount, wave);
}

}  // namespace ls
