/*
 * Game code's static entry to the physics of the running world: each call reads WorldImpl::current
 * and forwards to it. When that pointer is null, queries report nothing, setters do nothing and
 * getters answer with the values a new world starts with. Overloads that return a reference fill a
 * buffer held by the world, while those that take a vector write into the caller's. The trigger
 * mode is reduced to a plain bool here, so the world's queries receive only the decision.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/internal/WorldImpl.h"

namespace ls {

using physics_detail::WorldImpl;

namespace {
// w must not be null, since UseGlobal reads the world's setting; callers test it first. With
// queriesHitTriggers false, UseGlobal gives false but Collide still gives true; Ignore gives false
// either way.
bool HitTriggers(WorldImpl* w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && w->queriesHitTriggers);
}
// The static outlives the call, so a reference can be returned even with no world to hold a
// buffer. Clearing it each time keeps the answer empty whatever was done through an earlier
// reference.
std::vector<RaycastHit>& NoHits() {
    static std::vector<RaycastHit> none;
    none.clear();
    return none;
}
std::vector<Collider*>& NoColliders() {
    static std::vector<Collider*> none;
    none.clear();
    return none;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    WorldImpl* w = WorldImpl::current;
    // The test of w comes first and short-circuits, so without a world `hit` keeps whatever the
    // caller had in it; read it only after a true result.
    return w && w->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(w, q), &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    WorldImpl* w = WorldImpl::current;
    // The null result pointer marks a yes-or-no query whose caller wants no hit details.
    return w && w->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(w, q), nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q);
}

const std::vector<RaycastHit>& Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                   float maxDistance, int layerMask,
                                                   QueryTriggerInteraction q) {
    WorldImpl* w = WorldImpl::current;
    if (!w) return NoHits();
    // The hits live in the world's buffer, so a caller that needs them after another query or
    // after the world is gone must copy them.
    w->RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(w, q), w->hitBuffer);
    return w->hitBuffer;
}

const std::vector<RaycastHit>& Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                   QueryTriggerInteraction q) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                        float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // Cleared before the world is looked up, so a reused vector does not show old hits beside a
    // returned 0.
    results.clear();
    WorldImpl* w = WorldImpl::current;
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(w, q), results) : 0;
}

const std::vector<Collider*>& Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                                     QueryTriggerInteraction q) {
    WorldImpl* w = WorldImpl::current;
    if (!w) return NoColliders();
    w->OverlapSphere(position, radius, layerMask, HitTriggers(w, q), w->overlapBuffer);
    return w->overlapBuffer;
}

int Physics::OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& results,
                           int layerMask, QueryTriggerInteraction q) {
    results.clear();
    WorldImpl* w = WorldImpl::current;
    return w ? w->OverlapSphere(position, radius, layerMask, HitTriggers(w, q), results) : 0;
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
    // Gathers the full overlap list in the shared buffer just to test whether it is empty, so a
    // reference kept from an earlier OverlapSphere changes here too.
    return !OverlapSphere(position, radius, layerMask, q).empty();
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
    WorldImpl* w = WorldImpl::current;
    return w && w->SphereCast(origin, radius, direction, maxDistance, layerMask, HitTriggers(w, q), &hit);
}

Vector3 Physics::gravity() {
    WorldImpl* w = WorldImpl::current;
    return w ? w->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::setGravity(const Vector3& g) {
    // With no world the value is dropped, not saved for a later one, and gravity() goes on
    // answering (0, -9.81, 0).
    if (WorldImpl* w = WorldImpl::current) w->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    WorldImpl* w = WorldImpl::current;
    return !w || w->queriesHitTriggers;
}

void Physics::setQueriesHitTriggers(bool hit) {
    if (WorldImpl* w = WorldImpl::current) w->queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The flag is inverted because the world records which pairs collide: ignore = true becomes
    // SetLayerCollision(layer1, layer2, false).
    if (WorldImpl* w = WorldImpl::current) w->SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    WorldImpl* w = WorldImpl::current;
    // The range tests must come before LayersCollide, so that it gets only layers 0 to 31. A layer
    // of -1 or 32 reads as false, that is, not ignored.
    return w && layer1 >= 0 && layer1 < 32 && layer2 >= 0 && layer2 < 32 && !w->LayersCollide(layer1, layer2);
}

void Physics::SyncTransforms() {
    if (WorldImpl* w = WorldImpl::current) w->SyncTransforms();
}

}  // namespace ls
