/*
 * Keeps reset functions in one list, which running them never empties.
 */
#include "engine/core/WorldReset.h"

#include <vector>

namespace ls {

namespace {
// Built on first call, so other files' static initialisers can already add to it.
std::vector<WorldResetFunction>& Resets() {
    static std::vector<WorldResetFunction> resets;
    return resets;
}
}  // namespace

bool RegisterWorldReset(WorldResetFunction reset) {
    if (reset) Resets().push_back(reset);
    return true;
}

void RunWorldResets() {
    for (WorldResetFunction f : Resets()) f();
}

}  // namespace ls
