#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/state/GameData.h"

namespace ls {

// Holds the player's progress record for the whole run. The first holder created becomes Instance and
// survives scene loads; a later one keeps its own copy and leaves Instance alone.
class SingleClass : public Behaviour {
public:
    static inline Ref<SingleClass> Instance;
    GameData data;

    void Awake() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("data", &SingleClass::data);
    }
};

}  // namespace ls
