#pragma once
#include "engine/core/Component.h"
#include "game/menus/ModeType.h"

namespace ls {

// The mode holder as gameplay reads it: the mode of the current play.
class ModesSelection : public Behaviour {
public:
    static inline Ref<ModesSelection> instance;
    ModeType modeType = ModeType::Campaign;
};

}  // namespace ls
