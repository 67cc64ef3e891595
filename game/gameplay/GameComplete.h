#pragma once
#include "engine/core/Component.h"

namespace ls {

// The result screen's controller. The gameplay scene hands the outcome and the play's score over through
// the static members, since it is gone when the result screen starts.
class GameComplete : public Behaviour {
public:
    static inline Ref<GameComplete> Instance;
    static inline bool leveldone = false;
    static inline bool levelfail = false;
    static inline int Score = 0;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace ls
