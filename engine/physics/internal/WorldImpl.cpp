/*
 * Owns the Bullet world and the records that tie engine components to it. Each registered
 * collider, body and joint gets a proxy stored here, and the component points back at it; that
 * pointer also shows whether it is registered. Adding or removing a component updates these links
 * and sets dirty flags, leaving the rebuilding to a later sync. Collision pairs go through
 * LayerFilter, which reads the layer matrix held by the world.
 */
#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Joint.h"
#include "engine/physics/internal/Poses.h"

namespace ls::physics_detail {

WorldImpl* WorldImpl::current = nullptr;

namespace {

BodyProxy* BodyOfObject(const btCollisionObject* o) {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return nullptr;
    if (tag->kind == ObjectTag::Body) return const_cast<BodyProxy*>(reinterpret_cast<const BodyProxy*>(tag));
    return reinterpret_cast<const ColliderProxy*>(tag)->body;
}

// A body answers with the layer of its own game object, whatever layers its parts have; a loose
// collider answers with the layer stored in its proxy.
int LayerOfObject(const btCollisionObject* o) {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return 0;
    if (tag->kind == ObjectTag::Body)
        return reinterpret_cast<const BodyProxy*>(tag)->rb->gameObject()->layer();
    return reinterpret_cast<const ColliderProxy*>(tag)->layer;
}

// Pairs for the simulation: Bullet's group test, then the layer matrix; a body never meets its own
// followers.
struct LayerFilter final : btOverlapFilterCallback {
    explicit LayerFilter(const WorldImpl* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        BodyProxy* b0 = BodyOfObject(o0);
        // The null check matters: two colliders without a body both give null and must still reach
        // the layer test.
        if (b0 && b0 == BodyOfObject(o1)) return false;
        return world->LayersCollide(LayerOfObject(o0), LayerOfObject(o1));
    }
    const WorldImpl* world;
};

}  // namespace

int ColliderProxy::Layer() const {
    return collider->gameObject()->layer();
}

// Walks up from the collider's own object to the nearest usable body. A disabled or unregistered
// body is passed over and the search goes on above it; character controllers never join a body.
BodyProxy* ColliderProxy::WantedBody() const {
    if (dynamic_cast<const CharacterController*>(collider)) return nullptr;
    for (const Transform* t = collider->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>();
            rb && rb->isActiveAndEnabled() && rb->physicsProxy())
            return rb->physicsProxy();
    return nullptr;
}

btTransform BodyProxy::ObjectPoseToBody(const Vector3& p, const Quaternion& q) const {
    // Bullet places a body by its centre of mass. An unrotated object at (0, 5, 0) with com (0, 1,
    // 0) puts the body at (0, 6, 0); BodyToObjectPose reverses this.
    return ToBt(p + q * com, q);
}

void BodyProxy::BodyToObjectPose(Vector3& p, Quaternion& q) const {
    const btTransform& w = body->getWorldTransform();
    q = FromBt(w.getRotation()).normalized();
    p = FromBt(w.getOrigin()) - q * com;
}

WorldImpl::WorldImpl() {
    // The world keeps plain pointers to these four objects, so they are created first and must
    // outlive it.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(ToBt(gravity_));
    // Only active objects get their bounds refreshed each step; static colliders sleep (below) and are
    // refreshed when they are placed or moved.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<LayerFilter>(this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // All bits set: every layer collides with every other until SetLayerCollision clears a pair.
    for (uint32_t& row : layerMatrix_) row = 0xffffffffu;
    current = this;
}

WorldImpl::~WorldImpl() {
    // Constraints refer to bodies, so joints go first. Each component's proxy pointer is cleared
    // as well, because components may outlive the world and must not keep a dangling pointer.
    for (auto& j : joints_) {
        DestroyJointConstraint(*j);
        j->joint->proxy_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->rb->proxy_ = nullptr;
    }
    for (auto& p : colliders_) {
        if (p->object) world_->removeCollisionObject(p->object.get());
        p->collider->proxy_ = nullptr;
    }
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    if (current == this) current = nullptr;
}

// --- registration -------------------------------------------------------------------------------------

void WorldImpl::AddCollider(Collider* c) {
    if (c->proxy_) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = c;
    p->ref = c;
    // Each proxy knows its own slot, which lets removal go straight to it without a search.
    p->index = colliders_.size();
    c->proxy_ = p.get();
    colliders_.push_back(std::move(p));
    structureDirty_ = true;
}

void WorldImpl::RemoveCollider(Collider* c) {
    ColliderProxy* p = c->proxy_;
    if (!p) return;
    // Must happen while the proxy still exists, since SwapRemove takes it out of the owning list.
    DetachCollider(*p);
    c->proxy_ = nullptr;
    SwapRemove(colliders_, p->index);
    triggersDirty_ = true;
}

void WorldImpl::AddBody(Rigidbody* rb) {
    if (rb->proxy_) return;
    auto b = std::make_unique<BodyProxy>();
    b->rb = rb;
    b->index = bodies_.size();
    b->compound = std::make_unique<BodyCompound>(static_cast<float>(parkedBodies_++ % 4096));
    // Mass and inertia of 1 are starting values. There is no motion state, so poses are read from
    // the body's world transform directly.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->compound.get(), btVector3(1, 1, 1));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(&b->tag);
    // NaN equals nothing, itself included, so the first comparison with the component's velocities
    // is bound to see a difference.
    const float nan = std::nanf("");
    b->lastVelocity = b->lastAngularVelocity = {nan, nan, nan};  // the component's values go in first
    rb->proxy_ = b.get();
    bodies_.push_back(std::move(b));
    RecheckBodiesBelow(rb);
    structureDirty_ = bodyOrderDirty_ = true;
    // Any existing joint might connect to the new body, so all of them are looked at again.
    for (auto& j : joints_) j->dirty = true;
}

void WorldImpl::RemoveBody(Rigidbody* rb) {
    BodyProxy* b = rb->proxy_;
    if (!b) return;
    // Loops over a copy, so the loop stays valid if destroying a constraint changes the body's own
    // list.
    for (JointProxy* j : std::vector<JointProxy*>(b->joints)) {
        DestroyJointConstraint(*j);
        j->dirty = true;
    }
    // Taking children from the end means no remaining child changes its index.
    while (b->compound->getNumChildShapes() > 0)
        b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
    // Colliders outlive the body, so their links to it are cleared before its proxy is released,
    // and they are marked for rebuilding.
    for (ColliderProxy* p : b->parts) {
        p->body = nullptr;
        p->childIndex = -1;
        p->dirty = true;
    }
    for (ColliderProxy* p : b->followers) {
        p->body = nullptr;
        p->dirty = true;
    }
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    rb->proxy_ = nullptr;
    SwapRemove(bodies_, b->index);
    // Runs after the proxy pointer is cleared, so a new search for the nearest body no longer
    // finds this one.
    RecheckBodiesBelow(rb);
    structureDirty_ = bodyOrderDirty_ = true;
}

void WorldImpl::RecheckBodiesBelow(Rigidbody* rb) {
    // A collider belongs to the nearest body above it, so a body joining or leaving changes nothing for
    // the rest of the scene: the scene's other colliders keep their answer (each would cost a walk up its
    // parents with a component search at every level).
    walk_.clear();
    // Starts at the body's own object, since colliders may sit beside it. An explicit stack
    // replaces recursion, so deep hierarchies cost no call depth.
    walk_.push_back(rb->transform());
    while (!walk_.empty()) {
        Transform* t = walk_.back();
        walk_.pop_back();
        for (const auto& comp : t->gameObject()->components())
            if (auto* col = dynamic_cast<Collider*>(comp.get()); col && col->proxy_) {
                col->proxy_->wantedKnown = false;
                recheck_.emplace_back(col);
            }
        for (Transform* ch : t->children()) walk_.push_back(ch);
    }
}

void WorldImpl::AddJoint(Joint* j) {
    if (j->proxy_) return;
    auto p = std::make_unique<JointProxy>();
    p->joint = j;
    p->index = joints_.size();
    j->proxy_ = p.get();
    joints_.push_back(std::move(p));
    structureDirty_ = true;
}

void WorldImpl::RemoveJoint(Joint* j) {
    JointProxy* p = j->proxy_;
    if (!p) return;
    DestroyJointConstraint(*p);
    j->proxy_ = nullptr;
    SwapRemove(joints_, p->index);
}

void WorldImpl::MarkJointDirty(Joint* j) {
    if (j->proxy_) {
        // Both flags are set: one marks this joint, the other tells the world that there is work
        // to do.
        j->proxy_->dirty = true;
        structureDirty_ = true;
    }
}

ColliderProxy* WorldImpl::ProxyOf(Collider* c) const {
    return c->proxy_;
}

ColliderProxy* WorldImpl::ColliderOf(const btCollisionObject* object, int child) {
    auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->kind == ObjectTag::Collider)
        return const_cast<ColliderProxy*>(reinterpret_cast<const ColliderProxy*>(tag));
    auto* b = reinterpret_cast<const BodyProxy*>(tag);
    // Without a valid child number the answer is clear only for a body with a single part: child
    // -1 gives that part, but null when there are three. The parts list must keep the same order
    // as the compound's children.
    if (child < 0 || child >= static_cast<int>(b->parts.size()))
        return b->parts.size() == 1 ? b->parts[0] : nullptr;
    return b->parts[static_cast<size_t>(child)];
}

btTransform WorldImpl::ShapeWorldPose(const ColliderProxy& p) {
    // A part has no pose of its own and follows the simulated body; a loose collider uses its
    // collision object, and one with neither falls back to its transform.
    if (p.role == Role::Part && p.body) return p.body->body->getWorldTransform() * p.toBody;
    if (p.object) return p.object->getWorldTransform();
    return PoseFromTransform(p);
}

void WorldImpl::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
        // The matrix is kept symmetric, so the order of a pair does not matter: layers 3 and 5 set
        // bit 5 in row 3 and bit 3 in row 5.
        layerMatrix_[a] |= 1u << b;
        layerMatrix_[b] |= 1u << a;
    } else {
        layerMatrix_[a] &= ~(1u << b);
        layerMatrix_[b] &= ~(1u << a);
    }
    // Pairs already made follow the new rule at once.
    for (auto& p : colliders_)
        if (p->object && p->object->getBroadphaseHandle())
            world_->getPairCache()->cleanProxyFromPairs(p->object->getBroadphaseHandle(), dispatcher_.get());
    for (auto& bp : bodies_)
        if (bp->inWorld && bp->body->getBroadphaseHandle())
            world_->getPairCache()->cleanProxyFromPairs(bp->body->getBroadphaseHandle(), dispatcher_.get());
}

void WorldImpl::SetGravity(const Vector3& g) {
    // A value that is not finite would spread into every moving body, so it is refused and the
    // previous gravity stays in force.
    if (!Finite(g)) {
        Debug::LogError("Physics.gravity: (" + std::to_string(g.x) + ", " + std::to_string(g.y) + ", " +
                        std::to_string(g.z) + ") is not a number; kept");
        return;
    }
    gravity_ = g;
    world_->setGravity(ToBt(g));
}

}  // namespace ls::physics_detail
