#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace ls {

// An upright capsule moved by Move rather than by forces. It stops at and slides along non-trigger
// colliders, climbs steps up to stepOffset, walks slopes up to slopeLimit and keeps skinWidth away from
// surfaces. Contacts of each move go to OnControllerColliderHit of the object's behaviours; it enters
// triggers like a rigid body, and rigid bodies collide with it.
class CharacterController : public Collider {
public:
    Vector3 center;    // local, scaled; the capsule stays upright whatever the rotation
    float height = 2;  // full height, caps included
    float radius = 0.5f;
    float stepOffset = 0.3f;
    float slopeLimit = 45;  // degrees
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    // Moves by `motion` (world units) and returns CollisionFlags bits for what the move touched.
    int Move(const Vector3& motion);
    // Moves horizontally at `speed` (units per second, y ignored) for this frame's delta time, falling
    // under gravity; returns isGrounded.
    bool SimpleMove(const Vector3& speed);

    // The last move's displacement over its delta time.
    Vector3 velocity() const { return velocity_; }
    bool isGrounded() const { return (flags_ & CollisionFlags::Below) != 0; }
    int collisionFlags() const { return flags_; }
    // World centre of the capsule and its world radius and height.
    Vector3 worldCenter() const;
    float worldRadius() const;
    float worldHeight() const;

    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;

    template <class B>
    static void Describe(B& b) {
        Collider::Describe(b);
        b.Field("center", &CharacterController::center);
        b.Field("height", &CharacterController::height);
        b.Field("radius", &CharacterController::radius);
        b.Field("stepOffset", &CharacterController::stepOffset);
        b.Field("slopeLimit", &CharacterController::slopeLimit);
        b.Field("skinWidth", &CharacterController::skinWidth);
        b.Field("minMoveDistance", &CharacterController::minMoveDistance);
    }

protected:
    Bounds WorldBounds() const override;
    bool BuildShape(physics_detail::ShapeBuild& out, const Vector3& scale) const override;
    uint64_t ShapeHash() const override { return HashFloats({center.x, center.y, center.z, height, radius}); }

private:
    struct Pass;
    // The phases of Move.
    Pass MakePass(physics_detail::WorldImpl& w, physics_detail::ColliderProxy& p, const Vector3& c0,
                  const Vector3& motion) const;
    Pass Sweep(physics_detail::WorldImpl& w, physics_detail::ColliderProxy& p, const Vector3& c0,
               const Vector3& motion) const;
    void PushOut(physics_detail::WorldImpl& w, physics_detail::ColliderProxy& p, Pass& pass) const;
    void ReportHits(Pass& pass);
    float StepHeight() const;
    float SlopeLimit() const;
    Vector3 velocity_;
    int flags_ = CollisionFlags::None;
    float fallSpeed_ = 0;  // SimpleMove's vertical speed
};

}  // namespace ls
