/*
 * Names the frame phases and sums their times.
 */
#include "engine/core/FrameProfile.h"

namespace ls {

// The names follow the order of Phase, so a new phase needs its name at the same position; other
// values give "?".
const char* FrameProfile::PhaseName(int phase) {
    static const char* const names[kPhases] = {"queue",  "starts",       "fixed-update", "physics",
                                               "update", "after-update", "late-update",  "render",
                                               "gui",    "end",          "scene-load"};
    return phase >= 0 && phase < kPhases ? names[phase] : "?";
}

float FrameProfile::TotalMicros() const {
    float sum = 0;
    for (float m : micros) sum += m;
    return sum;
}

}  // namespace ls
