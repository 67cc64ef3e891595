#pragma once
// The Bullet side of the physics world: proxies that mirror colliders, bodies and joints, their sync with
// transforms, the step, and contact bookkeeping. Only physics sources include this.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Bt.h"

namespace ls {
class Joint;
class CharacterController;
}  // namespace ls

namespace ls::physics_detail {

struct BodyProxy;
struct JointProxy;

// Broadphase groups; the filter callback adds the layer matrix on top.
enum Group : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,
    kGroupKinematic = 4,
    kGroupTrigger = 16,
    kGroupController = 32,
};

// First member of every proxy, so a btCollisionObject's user pointer tells which kind it is.
struct ObjectTag {
    enum Kind : uint8_t { Collider, Body } kind;
};

enum class Role : uint8_t {
    Static,      // own object, no body (also static triggers)
    Part,        // child shape of a body's compound
    Follower,    // own object that follows a body (triggers, meshes and height fields of a body)
    Controller,  // a character controller's capsule
};

struct ColliderProxy {
    ObjectTag tag{ObjectTag::Collider};
    Collider* collider = nullptr;
    Ref<Collider> ref;
    size_t index = 0;
    ShapeBuild build;
    bool hasShape = false;
    Role role = Role::Static;
    std::unique_ptr<btCollisionObject> object;
    BodyProxy* body = nullptr;
    int childIndex = -1;
    btTransform toBody = btTransform::getIdentity();  // shape pose in the body's frame (Part, Follower)
    bool dirty = true;                                // rebuilt at the next sync
    // What the built shape was made from.
    uint64_t shapeHash = 0;
    uint32_t shapeEdits = 0;
    Vector3 scale;
    uint32_t poseVersion = 0;
    int layer = 0;
    bool trigger = false;

    // WantedBody as last found: good while no body joined or left above the collider and its chain of
    // parents is the same (see WorldImpl::BodyFor).
    BodyProxy* wantedBody = nullptr;
    uint64_t wantedChain = 0;
    bool wantedKnown = false;

    int Layer() const;
    // Which body the collider should belong to now.
    BodyProxy* WantedBody() const;
};

// A body's compound. Without children (a body of trigger colliders only, like a bullet's) it has nothing to
// touch or be found by, so its bounds stay at a fixed point far below the world: the broadphase then never
// moves its leaf (a fast body otherwise takes its leaf out of the tree and puts it back every step) and no
// query near the scene meets it. Its inertia is the same as before: nothing.
class BodyCompound : public btCompoundShape {
public:
    explicit BodyCompound(float parkedX) : btCompoundShape(false, 0), parked_(parkedX, -1e6f, 0) {}
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        if (getNumChildShapes() > 0) return btCompoundShape::getAabb(t, aabbMin, aabbMax);
        aabbMin = aabbMax = parked_;
    }

private:
    btVector3 parked_;  // apart from the other parked bodies', so the tree keeps them balanced
};

struct BodyProxy {
    ObjectTag tag{ObjectTag::Body};
    Rigidbody* rb = nullptr;
    size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> parts, followers;
    std::vector<JointProxy*> joints;
    Vector3 com;  // centre of mass in the object's frame (lengths scaled, object rotation not applied)
    int depth = 0;
    uint32_t poseVersion = 0;
    bool compoundDirty = true;
    bool inWorld = false;
    float ccdRadius = 0;     // swept each step by continuous detection; 0 when discrete
    bool direct = false;     // the body's shape is its one part's own, not the compound
    bool partMoves = false;  // a part has moved within the body: keep the compound
    bool moved = false;      // pose set from the outside before this step: write it back even when asleep
    // Parameters as last applied.
    float mass = -1, drag = -1, angularDrag = -1, dampingDt = -1;
    bool useGravity = true, kinematic = false;
    int constraints = -1;
    CollisionDetectionMode cdm = CollisionDetectionMode::Discrete;
    Vector3 gravity;
    Vector3 lastVelocity, lastAngularVelocity;  // as last written to the component
    Vector3 preStepVelocity;
    btTransform preStepPose = btTransform::getIdentity();

    btTransform ObjectPoseToBody(const Vector3& p, const Quaternion& q) const;
    void BodyToObjectPose(Vector3& p, Quaternion& q) const;
};

struct JointProxy {
    Joint* joint = nullptr;
    size_t index = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyProxy* a = nullptr;
    BodyProxy* b = nullptr;
    uint64_t connectedKey = 0;  // connectedBody as last built
    bool dirty = true;
};

// One trigger overlap or collision found by a step.
struct PairEvent {
    Ref<Collider> a, b;
    uint64_t ka = 0, kb = 0;  // ordering keys (a's key is the smaller)
    uint32_t firstContact = 0, contactCount = 0;
    Vector3 relativeVelocity;  // a's velocity minus b's, before the step
    bool operator<(const PairEvent& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
    bool SameKeys(const PairEvent& o) const { return ka == o.ka && kb == o.kb; }
};

// Gathers the broadphase's candidates for an area, into a buffer the caller reuses.
struct CandidateCollector final : btBroadphaseAabbCallback {
    explicit CandidateCollector(std::vector<const btCollisionObject*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& out;
};

struct PenetrationHit {
    ColliderProxy* proxy = nullptr;
    Vector3 normal;
    float depth = 0;
};

struct SweepHit {
    ColliderProxy* proxy = nullptr;
    float fraction = 1;
    Vector3 point, normal;
};

// Takes the proxy at `index` out of `list` by moving the last one into its place; every proxy keeps its
// own index, so removal is constant time and the survivors' indices stay true.
template <class P>
void SwapRemove(std::vector<std::unique_ptr<P>>& list, size_t index) {
    if (index + 1 != list.size()) {
        std::swap(list[index], list.back());
        list[index]->index = index;
    }
    list.pop_back();
}

class WorldImpl {
public:
    WorldImpl();
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;
    // The physics world of the running World, if any.
    static WorldImpl* current;

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void MarkJointDirty(Joint* j);

    // Builds whatever was added or changed in structure since the last call.
    void SyncStructure();
    // Reads every transform and component field that moved or changed since the last step.
    void SyncTransforms();
    void Step(float dt);

    // Queries (Queries.cpp). Masks are layer masks; `triggers` says whether trigger colliders count.
    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, int mask, bool triggers,
                 RaycastHit* hit);
    int RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, int mask, bool triggers,
                   std::vector<RaycastHit>& out);
    int OverlapSphere(const Vector3& center, float radius, int mask, bool triggers,
                      std::vector<Collider*>& out);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& dir, float maxDistance, int mask,
                    bool triggers, RaycastHit* hit);
    // Nearest non-trigger hit of a convex shape swept between two poses, skipping `self` and colliders
    // whose layer does not collide with `layer`.
    bool SweepConvex(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                     const btCollisionObject* self, int layer, SweepHit& hit);
    // Up to `max` penetrations of `object` into non-trigger colliders whose layer collides with `layer`;
    // each normal points from the other collider towards `object`.
    int Penetrations(btCollisionObject* object, int layer, PenetrationHit* out, int max);

    bool LayersCollide(int a, int b) const { return (layerMatrix_[a & 31] >> (b & 31)) & 1u; }
    void SetLayerCollision(int a, int b, bool collide);
    void SetGravity(const Vector3& g);
    Vector3 gravity() const { return gravity_; }
    bool queriesHitTriggers = true;

    btDiscreteDynamicsWorld& world() { return *world_; }
    ColliderProxy* ProxyOf(Collider* c) const;
    // Records a controller's new pose after it moved itself.
    void ControllerMoved(ColliderProxy& p);
    // p.WantedBody(), from the proxy's cache while that is good: moved colliders ask every step.
    BodyProxy* BodyFor(ColliderProxy& p);
    // The collider a hit on `object` (child shape `child` of a compound) belongs to.
    static ColliderProxy* ColliderOf(const btCollisionObject* object, int child);
    // The pose of a collider's shape in the world.
    static btTransform ShapeWorldPose(const ColliderProxy& p);
    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }

    std::vector<RaycastHit> hitBuffer;
    std::vector<Collider*> overlapBuffer;

private:
    void RebuildCollider(ColliderProxy& p);
    void DetachCollider(ColliderProxy& p);
    void RebuildCompound(BodyProxy& b);
    void ApplyBodyParams(BodyProxy& b, float dt);
    void RebuildJoint(JointProxy& j);
    void DestroyJointConstraint(JointProxy& j);
    void PreStepBody(BodyProxy& b);
    void PostStepBody(BodyProxy& b);
    void ClampFastMotion(BodyProxy& b);
    void SortBodies();
    void CollectTriggers();
    void CollectCollisions();
    void Dispatch();
    void AddToWorld(ColliderProxy& p, int group, int mask);
    // A body joined or left at `rb`: only colliders at or below it can change body.
    void RecheckBodiesBelow(Rigidbody* rb);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<std::unique_ptr<JointProxy>> joints_;
    std::vector<BodyProxy*> bodiesByDepth_;
    std::vector<ColliderProxy*> triggers_;  // standalone trigger objects, for the overlap pass
    bool structureDirty_ = true;
    std::vector<Ref<Collider>> recheck_;  // whose body may have changed, asked at the next sync
    std::vector<Transform*> walk_;
    uint32_t parkedBodies_ = 0;  // bodies made, for their parked places
    bool bodyOrderDirty_ = true;
    bool triggersDirty_ = true;

    Vector3 gravity_{0, -9.81f, 0};
    uint32_t layerMatrix_[32];

    // Contact state of the previous and the current step, sorted by keys.
    std::vector<PairEvent> triggerPairs_, triggerPairsNext_;
    std::vector<PairEvent> collisionPairs_, collisionPairsNext_;
    std::vector<ContactPoint> contacts_;
    // Callbacks found by a step, delivered once the step's bookkeeping is done. Collision contacts are
    // stored twice in contacts_: as seen from a, then as seen from b.
    struct PendingEvent {
        enum Kind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter } kind;
        Ref<Collider> a, b;
        uint32_t firstContact = 0, contactCount = 0;
        Vector3 relativeVelocity;
    };
    std::vector<PendingEvent> pending_;
    std::vector<const btCollisionObject*> candidates_;
    bool dispatching_ = false;
    float stepDt_ = 0.02f;
    bool warnedBadQuery_ = false;
    // Ray length for "no limit": past everything in the world.
    float RayLength(const Vector3& origin, float maxDistance) const;
    bool CheckQuery(const char* what, const Vector3& origin, const Vector3& dir, float distance);
};

}  // namespace ls::physics_detail
