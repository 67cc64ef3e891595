#pragma once
#include "engine/core/Component.h"
#include "game/menus/ModeType.h"

namespace ls {

// The mode holder as gameplay reads it: the mode of the current play.
class ModesSelection : public Behaviour {
public:
    static inline Ref<ModesSelection> instance;
    ModeType modeType = ModeType::Campaign;

    template <class B>
    static void Describe(B& b) {
        b.Field("modeType", &ModesSelection::modeType);
    }
};

}  // namespace ls
