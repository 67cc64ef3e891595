#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace ls {

namespace physics_detail {
struct JointProxy;
class WorldImpl;
}  // namespace physics_detail

// Base of the joints. A joint sits on an object with a Rigidbody and ties it to `connectedBody` (or to its
// place in the world when none is set) at `anchor`, in the pose the two bodies have when the joint is made.
class Joint : public Behaviour {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;                   // local to this object
    Vector3 axis = Vector3::right();  // local; the twist axis of a character joint
    bool enableCollision = false;     // whether the two bodies still collide with each other

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("connectedBody", &Joint::connectedBody);
        b.Field("anchor", &Joint::anchor);
        b.Field("axis", &Joint::axis);
        b.Field("enableCollision", &Joint::enableCollision);
    }

protected:
    friend class physics_detail::WorldImpl;
    // The local axis the joint frame's third axis is built from (made perpendicular to `axis`).
    virtual Vector3 SecondaryAxis() const { return Vector3::up(); }
    // Makes the constraint between frames given in each body's own frame (both frames coincide now).
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, const btTransform& frameA,
                                                                btRigidBody& b,
                                                                const btTransform& frameB) const = 0;

private:
    physics_detail::JointProxy* proxy_ = nullptr;
};

}  // namespace ls
