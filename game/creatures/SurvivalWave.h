#pragma once
#include <vector>

namespace ls {

// Whether the spawner has made the whole of Survival wave `wave` (1 for the first), whose size is the
// gameplay rules' WaveSize. At or above, not equal: a revive may push the count past the size, and
// spawning must stop all the same.
bool SurvivalWaveSpawned(int enemyGenerate, const std::vector<int>& enemyWaveCount, int wave);

}  // namespace ls
