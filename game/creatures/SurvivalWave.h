#pragma once
#include <vector>

namespace ls {

// The size of Survival wave `wave` (1 for the first) from the table of creatures per wave. Waves past
// the table repeat its last entry; an empty table or a wave before the first has no creatures.
int SurvivalWaveSize(const std::vector<int>& enemyWaveCount, int wave);

// Whether the spawner has made the whole wave. At or above, not equal: a revive may push the count past
// the size, and spawning must stop all the same.
bool SurvivalWaveSpawned(int enemyGenerate, const std::vector<int>& enemyWaveCount, int wave);

}  // namespace ls
