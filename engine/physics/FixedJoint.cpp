/*
 * Builds the Bullet constraint that locks two bodies together, with no limits to set.
 */
#include "engine/physics/FixedJoint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "engine/physics/internal/Bt.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& a, const btTransform& frameA,
                                                                btRigidBody& b,
                                                                const btTransform& frameB) const {
    // Both frames mark the same place when the joint is made, so keeping them together holds the
    // pose.
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

LS_COMPONENT(FixedJoint);

}  // namespace ls
