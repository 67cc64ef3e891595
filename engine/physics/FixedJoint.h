#pragma once
#include "engine/physics/Joint.h"

namespace ls {

// Holds the two bodies in the relative pose they have when the joint is made.
class FixedJoint : public Joint {
public:
    template <class B>
    static void Describe(B& b) {
        Joint::Describe(b);
    }

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, const btTransform& frameA,
                                                        btRigidBody& b,
                                                        const btTransform& frameB) const override;
};

}  // namespace ls
