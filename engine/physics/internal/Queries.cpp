// Ray casts, sphere overlaps and sweeps: straight to Bullet's broadphase and shapes, with our layer and
// trigger filtering, into reused buffers.
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/internal/WorldImpl.h"

namespace ls::physics_detail {

namespace {

// Whether a world point is inside a convex primitive placed at `pose`.
bool InsideShape(const btCollisionShape* s, const btTransform& pose, const btVector3& world) {
    // The point is moved into the shape's own frame, where the shape is centred on the origin and
    // unrotated, so each case below is a plain distance or range check.
    const btVector3 p = pose.invXform(world);
    switch (s->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            // The comparisons are strict: a point exactly on the surface counts as outside, so a
            // ray that starts on a face can still hit that shape.
            return std::fabs(p.x()) < h.x() && std::fabs(p.y()) < h.y() && std::fabs(p.z()) < h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape*>(s)->getRadius();
            return p.length2() < r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* c = static_cast<const btCapsuleShape*>(s);
            btVector3 q(0, 0, 0);  // nearest point of the core segment
            const int up = c->getUpAxis();
            // Clamping to the core segment covers the side and both caps at once: with half height
            // 1, a point at 3 along the axis is measured from the cap centre at 1.
            q[up] = btClamped(p[up], -c->getHalfHeight(), c->getHalfHeight());
            return (p - q).length2() < c->getRadius() * c->getRadius();
        }
        default:
            return false;
    }
}

// Finds the nearest point by deciding which part of the triangle faces p: first the corners, then
// the edges, then the interior. Each d value is the projection of p, seen from one corner, onto
// edge ab or ac, and the tests share these values, so their order matters.
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // The edge fraction comes from projections alone. For a = (0, 0, 0), b = (4, 0, 0), c = (0, 4,
    // 0) and p = (1, -2, 0), d1 = 4 and d3 = -12, so the fraction is 4 / 16 = 0.25 and the result
    // is (1, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only interior points are left, and the three values become weights once divided by their
    // sum. In the same triangle p = (1, 1, 5) gives va = 128, vb = 64 and vc = 64, so b and c
    // weigh 0.25 each and the result is (1, 1, 0).
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

struct SphereTriangleTest final : btTriangleCallback {
    SphereTriangleTest(const btVector3& c, float r) : center(c), r2(r * r) {}
    void processTriangle(btVector3* t, int, int) override {
        // Bullet offers no way to stop the triangle walk early, so after the first hit the flag
        // skips the distance work for the rest.
        if (!hit && (ClosestOnTriangle(center, t[0], t[1], t[2]) - center).length2() <= r2) hit = true;
    }
    btVector3 center;
    float r2;
    bool hit = false;
};

// Whether a world sphere touches the collider's shape.
bool SphereTouches(const ColliderProxy& p, const btVector3& center, float radius) {
    // Needs a built shape; OverlapSphere checks hasShape on loose colliders before it calls this.
    const btCollisionShape* s = p.build.shape.get();
    const btVector3 c = WorldImpl::ShapeWorldPose(p).invXform(center);
    switch (s->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            // Clamping the centre to the box gives the nearest point of the solid. A centre inside
            // the box is its own nearest point, at distance 0, and so always touches.
            btVector3 q(btClamped(c.x(), -h.x(), h.x()), btClamped(c.y(), -h.y(), h.y()),
                        btClamped(c.z(), -h.z(), h.z()));
            return (q - c).length2() <= radius * radius;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            // Adding the two radii reduces the test to a point against a larger sphere: radii 2
            // and 1 touch up to a centre distance of exactly 3.
            float r = static_cast<const btSphereShape*>(s)->getRadius() + radius;
            return c.length2() <= r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* cap = static_cast<const btCapsuleShape*>(s);
            btVector3 q(0, 0, 0);
            const int up = cap->getUpAxis();
            q[up] = btClamped(c[up], -cap->getHalfHeight(), cap->getHalfHeight());
            float r = cap->getRadius() + radius;
            return (c - q).length2() <= r * r;
        }
        default:
            if (s->isConcave()) {
                SphereTriangleTest test(c, radius);
                // The box around the sphere limits which triangles are visited. Only the surface
                // is tested, so a sphere wholly enclosed by a closed mesh, clear of its triangles,
                // does not touch it.
                btVector3 e(radius, radius, radius);
                static_cast<const btConcaveShape*>(s)->processAllTriangles(&test, c - e, c + e);
                return test.hit;
            }
            return false;
    }
}

// Sweeps and contact tests against other objects: bodies with parts go on to their parts, loose
// colliders are asked of `wants`.
template <class Wants>
bool ShapeQueryNeeds(btBroadphaseProxy* proxy, const btCollisionObject* self, const Wants& wants) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self) return false;
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return false;
    // The tag is cast to the proxy that contains it, which works only while the tag sits at the
    // very start of both proxy types. A body without parts has nothing to hit and is dropped here.
    if (tag->kind == ObjectTag::Body) return !reinterpret_cast<const BodyProxy*>(tag)->parts.empty();
    return wants(reinterpret_cast<const ColliderProxy*>(tag));
}

// Bullet reports a compound's child with shape part -1 and the child number in the triangle index.
// For real triangles the index means something else, so -1 is returned as "no child".
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

// Broadphase filter shared by the queries: standalone colliders by layer and trigger flag; bodies are
// filtered per child once hit.
bool QueryWants(const btBroadphaseProxy* proxy, const btCollisionObject* self, int mask, bool triggers) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self) return false;
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return false;
    if (tag->kind == ObjectTag::Body) return !reinterpret_cast<const BodyProxy*>(tag)->parts.empty();
    auto* p = reinterpret_cast<const ColliderProxy*>(tag);
    // Triggers pass only when the caller asks for them. The parts of a body skip this line, so the
    // ray callback checks their layers itself.
    return LayerMask::Contains(mask, p->layer) && (triggers || !p->trigger);
}

void FillHit(RaycastHit& h, const ColliderProxy* p, const btVector3& point, const btVector3& normal,
             float distance) {
    h.point = FromBt(point);
    // A near-zero normal is passed on as it is, because normalising it would divide by almost
    // zero.
    h.normal = FromBt(normal.length2() > 1e-12f ? normal.normalized() : normal);
    h.distance = distance;
    h.collider = p->collider;
    h.rigidbody = p->body ? p->body->rb : nullptr;
    // For a collider that belongs to a body this is the body's transform, not that of the child
    // object holding the collider.
    h.transform = h.rigidbody ? h.rigidbody->transform() : p->collider->transform();
}

// Works in two modes. With no output list it keeps the nearest hit and shortens the ray as it
// goes; with a list it leaves the closest fraction alone, so Bullet keeps reporting hits further
// along.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const btVector3& f, const btVector3& t, float len, int m, bool trig,
                std::vector<RaycastHit>* all)
        : from(f), to(t), length(len), mask(m), triggers(trig), out(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryWants(proxy, nullptr, mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderProxy* p = WorldImpl::ColliderOf(r.m_collisionObject, ChildOf(r.m_localShapeInfo));
        // Returning the closest fraction unchanged tells Bullet to carry on as if this hit had not
        // happened.
        if (!p || !p->hasShape) return m_closestHitFraction;
        // The broadphase let the whole body through, so each part's own layer is checked here.
        if (p->role == Role::Part && !LayerMask::Contains(mask, p->layer)) return m_closestHitFraction;
        // A ray that starts inside a solid does not see it.
        if (!p->build.concave && InsideShape(p->build.shape.get(), WorldImpl::ShapeWorldPose(*p), from))
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (!out) {
            // Lowering the fraction makes Bullet skip whatever lies beyond this hit, so the last
            // one accepted is the nearest.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = p;
            bestNormal = n;
            return r.m_hitFraction;
        }
        // Meshes report every crossed triangle; keep each collider's nearest.
        if (!out->empty() && last == p) {
            // Comparing with the latest collider alone is enough because Bullet finishes one shape
            // before it starts the next. On a ray of length 100, crossings at 0.6 and then 0.4
            // leave one entry with distance 40.
            if (r.m_hitFraction < lastFraction) {
                lastFraction = r.m_hitFraction;
                FillHit(out->back(), p, from.lerp(to, r.m_hitFraction), n, r.m_hitFraction * length);
            }
            return m_closestHitFraction;
        }
        out->emplace_back();
        FillHit(out->back(), p, from.lerp(to, r.m_hitFraction), n, r.m_hitFraction * length);
        last = p;
        lastFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }

    btVector3 from, to;
    float length;
    int mask;
    bool triggers;
    std::vector<RaycastHit>* out;
    ColliderProxy* best = nullptr;
    btVector3 bestNormal{0, 0, 0};
    const ColliderProxy* last = nullptr;
    float lastFraction = 1;
};

// Sweeps a convex shape and keeps the nearest blocking hit. In controller mode the layer matrix
// decides what counts and triggers never do; otherwise the mask and the trigger flag decide.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& f, const btVector3& t, const btCollisionObject* s, const WorldImpl* w,
                  int l, int m, bool trig, bool ctl)
        : ClosestConvexResultCallback(f, t),
          dir((t - f).normalized()),
          self(s),
          world(w),
          layer(l),
          mask(m),
          triggers(trig),
          controller(ctl) {}

    bool Wants(const ColliderProxy* p) const {
        if (p->body && p->body->body.get() == self) return false;  // a body's own followers
        if (controller) return !p->trigger && world->LayersCollide(layer, p->layer);
        return LayerMask::Contains(mask, p->layer) && (triggers || !p->trigger);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ShapeQueryNeeds(proxy, self, [this](const ColliderProxy* p) { return Wants(p); });
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderProxy* p = WorldImpl::ColliderOf(r.m_hitCollisionObject, ChildOf(r.m_localShapeInfo));
        // Wants runs again because needsCollision passes a body as a whole, without looking at the
        // layers of its parts.
        if (!p || !p->hasShape || !Wants(p)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the sweep moves away from (or slides along) do not stop it.
        if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;
        // A controller keeps such hits, so a surface it already touches still blocks movement into
        // it; a plain query ignores them and looks further along.
        if (!controller && r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start
        m_closestHitFraction = r.m_hitFraction;
        m_hitCollisionObject = r.m_hitCollisionObject;
        m_hitNormalWorld = n.normalized();
        // Despite its field name the point is already in world space, and Bullet's own closest-hit
        // callback copies it the same way.
        m_hitPointWorld = r.m_hitPointLocal;
        hit = p;
        return r.m_hitFraction;
    }

    btVector3 dir;
    const btCollisionObject* self;
    const WorldImpl* world;
    int layer, mask;
    bool triggers, controller;
    ColliderProxy* hit = nullptr;
};

// Gathers overlapping contact points into the caller's array. Entries are per contact point, so
// one collider can appear several times.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* s, const WorldImpl* w, int l, PenetrationHit* o, int m)
        : self(s), world(w), layer(l), out(o), max(m) {}
    bool Wants(const ColliderProxy* p) const { return !p->trigger && world->LayersCollide(layer, p->layer); }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ShapeQueryNeeds(proxy, self, [this](const ColliderProxy* p) { return Wants(p); });
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A negative distance means overlap. The count check keeps writes inside the array;
        // contacts after it fills up are dropped.
        if (cp.getDistance() >= 0 || count >= max) return 0;
        // Bullet may pass the tested object on either side, so the other object, its child index
        // and the sign of the normal all depend on this.
        const bool selfIs0 = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderProxy* p = WorldImpl::ColliderOf(other, selfIs0 ? index1 : index0);
        if (!p || !Wants(p)) return 0;
        Vector3 n = FromBt(cp.m_normalWorldOnB);  // from object 1 towards object 0
        // The stored normal points from the other collider towards the tested object, and the
        // depth is positive: a distance of -0.02 is stored as 0.02.
        out[count++] = {p, selfIs0 ? n : -n, -cp.getDistance()};
        return 0;
    }
    const btCollisionObject* self;
    const WorldImpl* world;
    int layer;
    PenetrationHit* out;
    int max;
    int count = 0;
};

}  // namespace

bool WorldImpl::CheckQuery(const char* what, const Vector3& origin, const Vector3& dir, float distance) {
    // The direction must be longer than 1e-6, since callers normalise it next. An infinite
    // distance is accepted, because RayLength shortens it; only NaN is refused.
    bool ok = Finite(origin) && Finite(dir) && dir.sqrMagnitude() > 1e-12f && !std::isnan(distance);
    // The flag limits the log to one line, so a bad query repeated every frame does not flood it.
    if (!ok && !warnedBadQuery_) {
        warnedBadQuery_ = true;
        Debug::LogError(std::string("Physics.") + what +
                        ": the origin is not a number or the direction is zero (" + std::to_string(dir.x) +
                        ", " + std::to_string(dir.y) + ", " + std::to_string(dir.z) + "); nothing is hit");
    }
    // A distance of zero or less is not an error: the query simply finds nothing.
    return ok && distance > 0;
}

float WorldImpl::RayLength(const Vector3& origin, float maxDistance) const {
    // Very long or infinite rays would give unusable end points, so they are cut to just past the
    // furthest corner of everything in the broadphase. If that corner is 250 away, the ray becomes
    // 251 long.
    if (maxDistance < 1e5f) return maxDistance;
    btVector3 mn, mx;
    broadphase_->getBroadphaseAabb(mn, mx);
    float far = 0;
    for (int i = 0; i < 8; ++i) {
        btVector3 corner((i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z());
        far = std::fmax(far, (corner - ToBt(origin)).length());
    }
    return std::fmin(maxDistance, far + 1.0f);
}

bool WorldImpl::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int mask, bool triggers,
                        RaycastHit* hit) {
    // Comes before RayLength as well as the ray test, since both read the broadphase.
    SyncStructure();
    if (!CheckQuery("Raycast", origin, dir, maxDistance)) return false;
    // With a unit direction, the hit fraction times `len` is a distance in world units.
    const Vector3 d = dir.normalized();
    const float len = RayLength(origin, maxDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
    RayCallback cb(from, to, len, mask, triggers, nullptr);
    world_->rayTest(from, to, cb);
    if (!cb.best) return false;
    if (hit)
        FillHit(*hit, cb.best, from.lerp(to, cb.m_closestHitFraction), cb.bestNormal,
                cb.m_closestHitFraction * len);
    return true;
}

int WorldImpl::RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, int mask,
                          bool triggers, std::vector<RaycastHit>& out) {
    // Cleared before any check, so a refused query leaves an empty list rather than old results.
    // Hits are stored in the order Bullet visits the colliders, not by distance.
    out.clear();
    SyncStructure();
    if (!CheckQuery("RaycastAll", origin, dir, maxDistance)) return 0;
    const Vector3 d = dir.normalized();
    const float len = RayLength(origin, maxDistance);
    const btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
    RayCallback cb(from, to, len, mask, triggers, &out);
    world_->rayTest(from, to, cb);
    return static_cast<int>(out.size());
}

int WorldImpl::OverlapSphere(const Vector3& center, float radius, int mask, bool triggers,
                             std::vector<Collider*>& out) {
    out.clear();
    SyncStructure();
    // The fixed direction and distance always pass, so CheckQuery judges only the centre here.
    // Writing !(radius >= 0) also catches NaN; a radius of 0 is allowed and tests a single point.
    if (!CheckQuery("OverlapSphere", center, Vector3::up(), 1) || !(radius >= 0) || !std::isfinite(radius))
        return 0;
    const btVector3 c = ToBt(center), e(radius, radius, radius);
    candidates_.clear();
    CandidateCollector collect(candidates_);
    // This finds objects whose bounds meet the sphere's box; SphereTouches then makes the exact
    // test.
    broadphase_->aabbTest(c - e, c + e, collect);
    for (const btCollisionObject* o : candidates_) {
        auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        if (!tag) continue;
        if (tag->kind == ObjectTag::Body) {
            for (ColliderProxy* p : reinterpret_cast<const BodyProxy*>(tag)->parts)
                if (LayerMask::Contains(mask, p->layer) && SphereTouches(*p, c, radius))
                    out.push_back(p->collider);
            continue;
        }
        auto* p = reinterpret_cast<const ColliderProxy*>(tag);
        if (p->hasShape && LayerMask::Contains(mask, p->layer) && (triggers || !p->trigger) &&
            SphereTouches(*p, c, radius))
            out.push_back(p->collider);
    }
    return static_cast<int>(out.size());
}

bool WorldImpl::SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance,
                           int mask, bool triggers, RaycastHit* hit) {
    SyncStructure();
    if (!CheckQuery("SphereCast", origin, dir, maxDistance) || !(radius > 0) || !std::isfinite(radius))
        return false;
    const Vector3 d = dir.normalized();
    const float len = RayLength(origin, maxDistance);
    btSphereShape sphere(radius);
    const btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
    // With no object of its own and controller mode off, the layer argument 0 is never read.
    SweepCallback cb(from, to, nullptr, this, 0, mask, triggers, false);
    world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hit) return false;
    // The distance is how far the centre travels, not how far away the contact is: a sphere of
    // radius 1 moving straight at a wall 10 away reports 9.
    if (hit) FillHit(*hit, cb.hit, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * len);
    return true;
}

bool WorldImpl::SweepConvex(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                            const btCollisionObject* self, int layer, SweepHit& hit) {
    // Controller mode filters by `layer`, so the mask -1 and the trigger flag are placeholders
    // that Wants does not read. `hit` is written only when something blocks the sweep.
    SweepCallback cb(from.getOrigin(), to.getOrigin(), self, this, layer, -1, false, true);
    world_->convexSweepTest(shape, from, to, cb);
    if (!cb.hit) return false;
    hit.proxy = cb.hit;
    hit.fraction = cb.m_closestHitFraction;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld);
    return true;
}

int WorldImpl::Penetrations(btCollisionObject* object, int layer, PenetrationHit* out, int max) {
    PenetrationCallback cb(object, this, layer, out, max);
    world_->contactTest(object, cb);
    return cb.count;
}

}  // namespace ls::physics_detail
