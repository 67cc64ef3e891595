#include "engine/render/Screen.h"

#include "engine/core/WorldReset.h"

namespace ls {

void Screen::SetResolution(int w, int h) {
    // A zero-sized window (minimised) keeps the last size so aspect ratios stay finite.
    if (w > 0) width_ = w;
    if (h > 0) height_ = h;
}

namespace {
const bool kReset = RegisterWorldReset([] { Screen::sleepTimeout = SleepTimeout::SystemSetting; });
}  // namespace

}  // namespace ls
