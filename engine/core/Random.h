#pragma once
#include <cstdint>

#include "engine/math/Math.h"

namespace ls {

// The one random generator of the process, seeded once (--seed) so runs repeat.
struct Random {
    static void InitState(uint64_t seed);
    // Whole numbers in [min, max): the upper bound is excluded (min when max <= min).
    static int Range(int min, int max);
    // Numbers in [min, max], both included.
    static float Range(float min, float max);
    static float value();  // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();
    static uint64_t NextBits();
};

}  // namespace ls
