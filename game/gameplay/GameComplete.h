#pragma once
#include "engine/core/Component.h"

namespace ls {

// The result screen as gameplay hands over to it: the score and the outcome of the play just ended.
class GameComplete : public Behaviour {
public:
    static inline int Score = 0;
    static inline bool levelfail = false;
};

}  // namespace ls
