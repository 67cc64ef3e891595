/*
 * Connects a World to its Bullet simulation: the constructor creates a WorldImpl, and the step,
 * the scene's gravity, the counts and the raw ray tests all go to it. The allocation counter alone
 * is shared by the whole process, so its value covers every world made so far.
 */
#include "engine/physics/PhysicsWorld.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/physics/internal/WorldImpl.h"

namespace ls {

using physics_detail::WorldImpl;

namespace {
// Atomic, so the count stays exact even when allocations come from several threads.
std::atomic<uint64_t> gBulletAllocations{0};
void* CountedAlloc(size_t n) {
    ++gBulletAllocations;
    return std::malloc(n);
}
void CountedFree(void* p) {
    std::free(p);
}
}  // namespace

uint64_t PhysicsWorld::bulletAllocations() {
    return gBulletAllocations.load();
}

PhysicsWorld::PhysicsWorld() {
    // The static initialiser runs once per process and before the first WorldImpl exists, so
    // Bullet does not free with one allocator what it took from another.
    static const bool counting = (btAlignedAllocSetCustom(CountedAlloc, CountedFree), true);
    (void)counting;
    impl_ = std::make_unique<WorldImpl>();
}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(float dt) {
    impl_->Step(dt);
}

void PhysicsWorld::SceneCreated(const Json& settings) {
    if (!settings.is_object() || !settings.contains("physics")) return;
    const Json& p = settings["physics"];
    if (!p.is_object()) {
        Debug::LogError("scene settings: \"physics\" is not an object; ignored");
        return;
    }
    // Each key is judged by itself: a bad one is logged and the rest still apply. For example,
    // "gravity": [0, -5] has two entries, so gravity stays as it was.
    for (auto it = p.begin(); it != p.end(); ++it) {
        const Json& g = it.value();
        if (it.key() == "gravity" && g.is_array() && g.size() == 3 && g[0].is_number() && g[1].is_number() &&
            g[2].is_number())
            impl_->SetGravity({g[0].get<float>(), g[1].get<float>(), g[2].get<float>()});
        else
            Debug::LogError("scene settings: physics." + it.key() +
                            " is not a known setting or not [x, y, z]; ignored");
    }
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliderCount());
}
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodyCount());
}

bool PhysicsWorld::RawRayTestNearest(const Vector3& from, const Vector3& to) const {
    const btVector3 a = physics_detail::ToBt(from), b = physics_detail::ToBt(to);
    // a and b are the two end points of a segment, not an origin and a direction.
    btCollisionWorld::ClosestRayResultCallback cb(a, b);
    impl_->world().rayTest(a, b, cb);
    return cb.hasHit();
}

int PhysicsWorld::RawRayTestAll(const Vector3& from, const Vector3& to) const {
    const btVector3 a = physics_detail::ToBt(from), b = physics_detail::ToBt(to);
    btCollisionWorld::AllHitsRayResultCallback cb(a, b);
    impl_->world().rayTest(a, b, cb);
    // Bullet adds an entry per reported hit, so a mesh crossed at two triangles can count twice.
    return cb.m_collisionObjects.size();
}

namespace {
// Early among the services, so later ones see this step's poses.
[[maybe_unused]] const bool registered = RegisterSubsystem(
    {"physics", 100, [](World&) -> std::unique_ptr<Subsystem> { return std::make_unique<PhysicsWorld>(); }});
}  // namespace

}  // namespace ls
