#pragma once
#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/reflect/Codec.h"

namespace ls {

// Where a patrol walker is in its cycle: heading for a point, or waiting at one.
enum class PatrolBehaviorState { MovingToNextPatrolPoint = 0, WaitingForNextMove = 1 };

template <>
struct EnumNames<PatrolBehaviorState> {
    static constexpr std::array<const char*, 2> names{"MovingToNextPatrolPoint", "WaitingForNextMove"};
};

// Turns `t` so that its forward axis is `direction`, or leaves it when the direction is zero (a walker
// standing on its point would otherwise snap to world forward).
inline void FaceAlong(Transform& t, const Vector3& direction) {
    if (direction.sqrMagnitude() > 1e-8f) t.setForward(direction);
}

}  // namespace ls
