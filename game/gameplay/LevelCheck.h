#pragma once
#include <string>

#include "game/gameplay/GameplayRecords.h"

namespace ls {

// What makes a Campaign level unplayable as written, in a few words ("" when it can be played): no targets,
// a target wanting no kill; and for a level with its own objects, no start point, a target naming no
// creature of the level (an object of that name tagged "Enemy" among its objects, inactive ones too), or
// more kills wanted than the level has creatures of that kind. A bare record without objects, as small
// scenes build, is checked for its targets alone.
std::string LevelFault(const LevelsData& level);

}  // namespace ls
