#pragma once
#include "game/gameplay/IntroCutscene.h"

namespace ls {

// The Hunter intro: the shots alone.
class HunterCutscene : public IntroCutscene {};

}  // namespace ls
