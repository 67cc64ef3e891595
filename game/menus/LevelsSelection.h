#pragma once
#include "engine/core/Component.h"

namespace ls {

// The level holder as gameplay reads it: the Campaign level of the current play, from 1.
class LevelsSelection : public Behaviour {
public:
    static inline Ref<LevelsSelection> instance;
    int CurrentLevel = 1;

    template <class B>
    static void Describe(B& b) {
        b.Field("CurrentLevel", &LevelsSelection::CurrentLevel);
    }
};

}  // namespace ls
