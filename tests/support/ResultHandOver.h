#pragma once
// What a play handed to the result screen: the flags while no result screen has taken them, else what the
// result screen that took them paid.
#include "game/gameplay/GameComplete.h"

namespace ls::testing {

inline bool HandedOverCompletion() {
    const GameComplete* screen = GameComplete::Instance.get();
    return GameComplete::leveldone || (screen && screen->paidCompletion());
}
inline bool HandedOverFailure() {
    const GameComplete* screen = GameComplete::Instance.get();
    return (GameComplete::levelfail && !GameComplete::leveldone) || (screen && screen->paidFailure());
}

}  // namespace ls::testing
