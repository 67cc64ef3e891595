#pragma once
// Poses shared by the structure rebuild and the per-step transform sync.
#include <cmath>

#include "engine/physics/internal/WorldImpl.h"

namespace ls::physics_detail {

// Where a collider's shape sits in the world, from its transform (controllers stay upright).
inline btTransform PoseFromTransform(const ColliderProxy& p) {
    Transform* t = p.collider->transform();
    Quaternion r = t->rotation();
    Vector3 pos = t->position() + r * p.build.offset;
    if (p.role == Role::Controller) return ToBt(pos, Quaternion::identity());
    return ToBt(pos, r * p.build.rotation);
}

inline bool NearlySame(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

inline bool NearlyIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-8f && std::fabs(t.getRotation().w()) > 1.0f - 1e-6f;
}

}  // namespace ls::physics_detail
