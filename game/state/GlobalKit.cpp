/*
 * Registers, during static initialization, a callback that restores the starting flag values on
 * each world reset.
 */
#include "game/state/GlobalKit.h"

#include "engine/core/WorldReset.h"

namespace ls {

namespace {
const bool kReset = RegisterWorldReset([] {
    GlobalKit::genObjs = true;
    GlobalKit::isPause = false;
    GlobalKit::isGameOver = false;
    GlobalKit::isSuccess = false;
    GlobalKit::isActionCam = false;
});
}  // namespace

}  // namespace ls
