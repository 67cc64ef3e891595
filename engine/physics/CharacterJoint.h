#pragma once
#include "engine/physics/Joint.h"

namespace ls {

// A ball joint with limits, for ragdoll bones: twist about `axis` between lowTwistLimit and highTwistLimit,
// swing about `swingAxis` up to swing1Limit and about the third axis up to swing2Limit (degrees, from the
// pose the bodies have when the joint is made).
class CharacterJoint : public Joint {
public:
    Vector3 swingAxis = Vector3::up();
    float lowTwistLimit = -20;
    float highTwistLimit = 70;
    float swing1Limit = 40;
    float swing2Limit = 40;

    template <class B>
    static void Describe(B& b) {
        Joint::Describe(b);
        b.Field("swingAxis", &CharacterJoint::swingAxis);
        b.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit);
        b.Field("highTwistLimit", &CharacterJoint::highTwistLimit);
        b.Field("swing1Limit", &CharacterJoint::swing1Limit);
        b.Field("swing2Limit", &CharacterJoint::swing2Limit);
    }

protected:
    Vector3 SecondaryAxis() const override { return swingAxis; }
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, const btTransform& frameA,
                                                        btRigidBody& b,
                                                        const btTransform& frameB) const override;
};

}  // namespace ls
