#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"

namespace ls {

namespace physics_detail {
class WorldImpl;
}

// The physics service of a World: steps the simulation inside each physics step of the frame and
// delivers contact callbacks after it. Game code uses Physics, the colliders and Rigidbody instead.
class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void PhysicsStep(float dt) override;
    // Reads the scene settings' "physics" object: {"gravity": [x, y, z]}.
    void SceneCreated(const Json& settings) override;

    // Colliders and rigid bodies in the world now.
    int colliderCount() const;
    int bodyCount() const;

    // Heap allocations Bullet has made in this process, for checks that steady frames allocate nothing.
    static uint64_t bulletAllocations();

    // Bullet's own ray tests on this world with its stock callbacks (closest hit; every hit): no layer or
    // trigger filtering, no conversion of hits. The baseline the query benchmarks measure us against.
    bool RawRayTestNearest(const Vector3& from, const Vector3& to) const;
    int RawRayTestAll(const Vector3& from, const Vector3& to) const;

    physics_detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace ls
