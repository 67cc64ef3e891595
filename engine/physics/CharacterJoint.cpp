#include "engine/physics/CharacterJoint.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>

#include "engine/physics/internal/Bt.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& a, const btTransform& frameA,
                                                                    btRigidBody& b,
                                                                    const btTransform& frameB) const {
    auto rad = [](float deg) {
        return Mathf::Clamp(std::isfinite(deg) ? deg : 0.0f, -177.0f, 177.0f) * Mathf::Deg2Rad;
    };
    float lo = rad(lowTwistLimit), hi = rad(highTwistLimit);
    if (lo > hi) std::swap(lo, hi);
    // Bullet's twist limit is symmetric: turn body A's frame to the middle of the range.
    btTransform fa = frameA;
    fa.setBasis(frameA.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), 0.5f * (lo + hi))));
    auto c = std::make_unique<btConeTwistConstraint>(a, b, fa, frameB);
    const float swing1 = std::fabs(rad(swing1Limit)), swing2 = std::fabs(rad(swing2Limit));
    // Span 1 limits swing about the frame's z axis (swingAxis), span 2 about its y axis.
    c->setLimit(swing1, swing2, 0.5f * (hi - lo), 0.9f, 0.3f, 1.0f);
    return c;
}

LS_COMPONENT(CharacterJoint);

}  // namespace ls
