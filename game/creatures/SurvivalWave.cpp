#include "game/creatures/SurvivalWave.h"

#include <cstddef>

namespace ls {

int SurvivalWaveSize(const std::vector<int>& enemyWaveCount, int wave) {
    if (enemyWaveCount.empty() || wave < 1) return 0;
    const size_t i = static_cast<size_t>(wave - 1);
    return i < enemyWaveCount.size() ? enemyWaveCount[i] : enemyWaveCount.back();
}

bool SurvivalWaveSpawned(int enemyGenerate, const std::vector<int>& enemyWaveCount, int wave) {
    return enemyGenerate >= SurvivalWaveSize(enemyWaveCount, wave);
}

}  // namespace ls
