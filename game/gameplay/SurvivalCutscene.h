#pragma once
#include "game/gameplay/IntroCutscene.h"

namespace ls {

// The Survival intro: during its second shot the first two staged creatures back away at 8 units/s.
class SurvivalCutscene : public IntroCutscene {
public:
    void Update() override;
};

}  // namespace ls
