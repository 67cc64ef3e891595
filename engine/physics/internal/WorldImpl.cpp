#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Joint.h"

namespace ls::physics_detail {

WorldImpl* WorldImpl::current = nullptr;

namespace {

constexpr int kDynamicMask = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupController;

BodyProxy* BodyOfObject(const btCollisionObject* o) {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return nullptr;
    if (tag->kind == ObjectTag::Body) return const_cast<BodyProxy*>(reinterpret_cast<const BodyProxy*>(tag));
    return reinterpret_cast<const ColliderProxy*>(tag)->body;
}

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
        if (b0 && b0 == BodyOfObject(o1)) return false;
        return world->LayersCollide(LayerOfObject(o0), LayerOfObject(o1));
    }
    const WorldImpl* world;
};

// Linear damping per Bullet step that slows like v / (1 + dt * drag).
float DampingFor(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0)) return 0;
    float keep = std::pow(1.0f + dt * drag, -1.0f / dt);
    return Mathf::Clamp01(1.0f - keep);
}

btTransform PoseFromTransform(const ColliderProxy& p) {
    Transform* t = p.collider->transform();
    Quaternion r = t->rotation();
    Vector3 pos = t->position() + r * p.build.offset;
    if (p.role == Role::Controller) return ToBt(pos, Quaternion::identity());
    return ToBt(pos, r * p.build.rotation);
}

bool NearlySame(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

bool NearlyIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-8f && std::fabs(t.getRotation().w()) > 1.0f - 1e-6f;
}

}  // namespace

int ColliderProxy::Layer() const {
    return collider->gameObject()->layer();
}

BodyProxy* ColliderProxy::WantedBody() const {
    if (dynamic_cast<const CharacterController*>(collider)) return nullptr;
    for (const Transform* t = collider->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>();
            rb && rb->isActiveAndEnabled() && rb->physicsProxy())
            return rb->physicsProxy();
    return nullptr;
}

btTransform BodyProxy::ObjectPoseToBody(const Vector3& p, const Quaternion& q) const {
    return ToBt(p + q * com, q);
}

void BodyProxy::BodyToObjectPose(Vector3& p, Quaternion& q) const {
    const btTransform& w = body->getWorldTransform();
    q = FromBt(w.getRotation()).normalized();
    p = FromBt(w.getOrigin()) - q * com;
}

WorldImpl::WorldImpl() {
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
    for (uint32_t& row : layerMatrix_) row = 0xffffffffu;
    current = this;
}

WorldImpl::~WorldImpl() {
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
    p->index = colliders_.size();
    c->proxy_ = p.get();
    colliders_.push_back(std::move(p));
    structureDirty_ = true;
}

void WorldImpl::RemoveCollider(Collider* c) {
    ColliderProxy* p = c->proxy_;
    if (!p) return;
    DetachCollider(*p);
    c->proxy_ = nullptr;
    size_t i = p->index;
    if (i + 1 != colliders_.size()) {
        std::swap(colliders_[i], colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();
    triggersDirty_ = true;
}

void WorldImpl::AddBody(Rigidbody* rb) {
    if (rb->proxy_) return;
    auto b = std::make_unique<BodyProxy>();
    b->rb = rb;
    b->index = bodies_.size();
    b->compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->compound.get(), btVector3(1, 1, 1));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(&b->tag);
    const float nan = std::nanf("");
    b->lastVelocity = b->lastAngularVelocity = {nan, nan, nan};  // the component's values go in first
    rb->proxy_ = b.get();
    bodies_.push_back(std::move(b));
    structureDirty_ = reattachAll_ = bodyOrderDirty_ = true;
    for (auto& j : joints_) j->dirty = true;
}

void WorldImpl::RemoveBody(Rigidbody* rb) {
    BodyProxy* b = rb->proxy_;
    if (!b) return;
    for (JointProxy* j : std::vector<JointProxy*>(b->joints)) {
        DestroyJointConstraint(*j);
        j->dirty = true;
    }
    while (b->compound->getNumChildShapes() > 0)
        b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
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
    size_t i = b->index;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
    structureDirty_ = reattachAll_ = bodyOrderDirty_ = true;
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
    size_t i = p->index;
    if (i + 1 != joints_.size()) {
        std::swap(joints_[i], joints_.back());
        joints_[i]->index = i;
    }
    joints_.pop_back();
}

void WorldImpl::MarkJointDirty(Joint* j) {
    if (j->proxy_) {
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
    if (child < 0 || child >= static_cast<int>(b->parts.size()))
        return b->parts.size() == 1 ? b->parts[0] : nullptr;
    return b->parts[static_cast<size_t>(child)];
}

btTransform WorldImpl::ShapeWorldPose(const ColliderProxy& p) {
    if (p.role == Role::Part && p.body) return p.body->body->getWorldTransform() * p.toBody;
    if (p.object) return p.object->getWorldTransform();
    return PoseFromTransform(p);
}

// --- structure ----------------------------------------------------------------------------------------

void WorldImpl::DetachCollider(ColliderProxy& p) {
    if (p.object) {
        world_->removeCollisionObject(p.object.get());
        p.object.reset();
    }
    if (BodyProxy* b = p.body) {
        if (p.role == Role::Part) {
            b->parts.erase(std::remove(b->parts.begin(), b->parts.end(), &p), b->parts.end());
            if (b->direct) {
                // The body simulates this very shape: take it out before the shape goes.
                if (b->inWorld) world_->removeRigidBody(b->body.get());
                b->inWorld = false;
                b->body->setCollisionShape(b->compound.get());
                b->direct = false;
            } else if (p.build.shape) {
                b->compound->removeChildShape(p.build.shape.get());
            }
            b->compoundDirty = true;
        } else {
            b->followers.erase(std::remove(b->followers.begin(), b->followers.end(), &p), b->followers.end());
        }
        structureDirty_ = true;
        p.body = nullptr;
    }
    p.childIndex = -1;
}

void WorldImpl::AddToWorld(ColliderProxy& p, int group, int mask) {
    world_->addCollisionObject(p.object.get(), group, mask);
}

void WorldImpl::RebuildCollider(ColliderProxy& p) {
    DetachCollider(p);
    p.build.Reset();
    p.hasShape = false;
    p.dirty = false;
    Collider* c = p.collider;
    Transform* t = c->transform();
    p.scale = t->lossyScale();
    p.shapeHash = c->ShapeHash();
    p.shapeEdits = c->shapeEdits_;
    p.poseVersion = t->poseVersion();
    p.layer = c->gameObject()->layer();
    p.trigger = c->isTrigger;
    triggersDirty_ = true;
    if (!Finite(p.scale) || !Finite(t->position()) || !Finite(t->rotation())) {
        Debug::LogError(c->Label() + ": its transform is not a number; the collider is left out");
        return;
    }
    p.hasShape = c->BuildShape(p.build, p.scale);
    if (!p.hasShape) return;

    BodyProxy* b = p.WantedBody();
    if (dynamic_cast<CharacterController*>(c))
        p.role = Role::Controller;
    else if (b && !p.trigger && !p.build.concave)
        p.role = Role::Part;
    else if (b)
        p.role = Role::Follower;
    else
        p.role = Role::Static;

    if (p.role == Role::Part) {
        p.body = b;
        b->parts.push_back(&p);
        b->compoundDirty = true;
        return;
    }
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.build.shape.get());
    p.object->setWorldTransform(PoseFromTransform(p));
    p.object->setInterpolationWorldTransform(p.object->getWorldTransform());
    p.object->setUserPointer(&p.tag);
    int flags =
        p.role == Role::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object->setCollisionFlags(flags);
    p.object->setActivationState(p.role == Role::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    int group = p.role == Role::Static     ? kGroupStatic
                : p.role == Role::Follower ? kGroupKinematic
                                           : kGroupController;
    int mask = kGroupDynamic;
    if (p.trigger) group = kGroupTrigger, mask = 0;  // overlaps come from the trigger pass, not the solver
    if (p.role == Role::Follower) {
        p.body = b;
        b->followers.push_back(&p);
        b->compoundDirty = true;  // places the follower in the body's frame
    }
    AddToWorld(p, group, mask);
}

void WorldImpl::RebuildCompound(BodyProxy& b) {
    b.compoundDirty = false;
    Rigidbody* rb = b.rb;
    Transform* t = rb->transform();
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    b.body->setCollisionShape(b.compound.get());
    b.direct = false;
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    const Vector3 objPos = t->position();
    const Quaternion objRot = t->rotation();
    if (!Finite(objPos) || !Finite(objRot)) {
        Debug::LogError("Rigidbody on '" + rb->gameObject()->name() +
                        "': its transform is not a number; the body is left out");
        return;
    }
    const btTransform objectInv = ToBt(objPos, objRot).inverse();
    Vector3 com;
    float total = 0;
    for (ColliderProxy* p : b.parts) {
        p->toBody = objectInv * PoseFromTransform(*p);  // in the object's frame for now
        com += FromBt(p->toBody.getOrigin()) * p->build.volume;
        total += p->build.volume;
    }
    b.com = total > 0 ? com / total : Vector3::zero();
    const btVector3 shift = ToBt(b.com);
    for (size_t i = 0; i < b.parts.size(); ++i) {
        ColliderProxy* p = b.parts[i];
        p->toBody.setOrigin(p->toBody.getOrigin() - shift);
        p->childIndex = static_cast<int>(i);
        b.compound->addChildShape(p->toBody, p->build.shape.get());
        p->poseVersion = p->collider->transform()->poseVersion();
    }
    b.compound->recalculateLocalAabb();
    const btTransform bodyWorld = b.ObjectPoseToBody(objPos, objRot);
    for (ColliderProxy* p : b.followers) {
        p->toBody = bodyWorld.inverse() * PoseFromTransform(*p);
        p->object->setWorldTransform(bodyWorld * p->toBody);
        p->poseVersion = p->collider->transform()->poseVersion();
    }
    btRigidBody* body = b.body.get();
    body->setWorldTransform(bodyWorld);
    body->setInterpolationWorldTransform(bodyWorld);
    // One convex part at the centre of mass, unturned, is simulated as itself: Bullet's own pair
    // algorithms then need no compound wrapper (which allocates per new contact pair) and its
    // continuous detection applies.
    b.direct = b.parts.size() == 1 && !b.partMoves && !b.parts[0]->build.concave &&
               NearlyIdentity(b.parts[0]->toBody);
    body->setCollisionShape(b.direct ? b.parts[0]->build.shape.get() : b.compound.get());
    b.kinematic = rb->isKinematic;
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    int group, mask;
    if (b.kinematic) {
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        group = kGroupKinematic;
        mask = kGroupDynamic;
    } else {
        body->setCollisionFlags(flags);
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
        group = kGroupDynamic;
        mask = kDynamicMask;
    }
    b.mass = -1;  // parameters go in again for the new shape
    b.constraints = -1;
    b.dampingDt = -1;
    b.cdm = static_cast<CollisionDetectionMode>(-1);
    b.gravity = {std::nanf(""), 0, 0};
    world_->addRigidBody(body, group, mask);
    b.inWorld = true;
    b.poseVersion = t->poseVersion();
    for (JointProxy* j : b.joints) j->dirty = true;
    structureDirty_ = true;  // joints of this body are made again after it
}

void WorldImpl::ApplyBodyParams(BodyProxy& b, float dt) {
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    if (!b.inWorld) return;
    if (rb->mass != b.mass) {
        float m = rb->mass;
        if (!(m > 0) || !std::isfinite(m)) {
            Debug::LogError("Rigidbody on '" + rb->gameObject()->name() + "': mass " +
                            std::to_string(rb->mass) + " is not a positive number; using 1");
            rb->mass = m = 1;
        }
        b.mass = m;
        if (b.kinematic) {
            body->setMassProps(0, btVector3(0, 0, 0));
        } else {
            btVector3 inertia;
            if (b.parts.empty())
                inertia = btVector3(1, 1, 1) * (0.1f * m);  // a 0.5-radius ball, for bodies of triggers only
            else
                body->getCollisionShape()->calculateLocalInertia(m, inertia);
            body->setMassProps(m, inertia);
        }
        body->updateInertiaTensor();
    }
    if (rb->drag != b.drag || rb->angularDrag != b.angularDrag || dt != b.dampingDt) {
        for (float* d : {&rb->drag, &rb->angularDrag})
            if (!(*d >= 0) || !std::isfinite(*d)) {
                Debug::LogError("Rigidbody on '" + rb->gameObject()->name() + "': drag " +
                                std::to_string(*d) + " is not a number of zero or more; using 0");
                *d = 0;
            }
        b.drag = rb->drag;
        b.angularDrag = rb->angularDrag;
        b.dampingDt = dt;
        body->setDamping(DampingFor(rb->drag, dt), DampingFor(rb->angularDrag, dt));
    }
    const Vector3 g = rb->useGravity ? gravity_ : Vector3::zero();
    if (rb->useGravity != b.useGravity || !SameBits(g, b.gravity)) {
        b.useGravity = rb->useGravity;
        b.gravity = g;
        int flags = body->getFlags();
        body->setFlags(rb->useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(g));
        if (!b.kinematic) body->activate();
    }
    if (rb->constraints != b.constraints) {
        b.constraints = rb->constraints;
        const int c = rb->constraints;
        body->setLinearFactor(btVector3(c & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                        c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                        c & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
        body->setAngularFactor(btVector3(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                         c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                         c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
    }
    if (rb->collisionDetectionMode != b.cdm) {
        b.cdm = rb->collisionDetectionMode;
        b.ccdRadius = 0;
        if (b.cdm != CollisionDetectionMode::Discrete && !b.parts.empty()) {
            // A sphere inside the body is swept whenever the body moves further than it in one step
            // (ClampFastMotion). Bullet's own sweep is left off: it reallocates its predictive contacts
            // every step it acts.
            btVector3 mn, mx;
            body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 half = (mx - mn) * 0.5f;
            b.ccdRadius = std::max(0.5f * std::min({half.x(), half.y(), half.z()}), 1e-3f);
        }
        body->setCcdMotionThreshold(0);
    }
}

void WorldImpl::DestroyJointConstraint(JointProxy& j) {
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    for (BodyProxy* b : {j.a, j.b})
        if (b) b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), &j), b->joints.end());
    j.a = j.b = nullptr;
}

void WorldImpl::RebuildJoint(JointProxy& j) {
    DestroyJointConstraint(j);
    j.dirty = false;
    Joint* joint = j.joint;
    j.connectedKey = joint->connectedBody.key();
    Rigidbody* own = joint->GetComponent<Rigidbody>();
    if (!own || !own->proxy_ || !own->proxy_->inWorld) return;
    BodyProxy* a = own->proxy_;
    BodyProxy* b = nullptr;
    if (Rigidbody* other = joint->connectedBody.get()) {
        if (!other->proxy_ || !other->proxy_->inWorld) return;  // made once the other body is in the world
        b = other->proxy_;
        if (b == a) {
            Debug::LogError(joint->type().name + " on '" + joint->gameObject()->name() +
                            "': connected to its own body; ignored");
            return;
        }
    }
    Transform* t = joint->transform();
    Vector3 pivot = t->TransformPoint(joint->anchor);
    Vector3 x = t->TransformDirection(joint->axis).normalized();
    if (x.sqrMagnitude() < 0.5f) x = t->right();
    Vector3 z = t->TransformDirection(joint->SecondaryAxis());
    z = (z - x * Vector3::Dot(z, x)).normalized();
    if (z.sqrMagnitude() < 0.5f) {
        z = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::right()).normalized();
    }
    Vector3 y = Vector3::Cross(z, x);
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btTransform frameWorld(basis, ToBt(pivot));
    if (!Finite(pivot)) return;
    btRigidBody& ba = *a->body;
    btRigidBody& bb = b ? *b->body : btTypedConstraint::getFixedBody();
    btTransform frameA = ba.getWorldTransform().inverse() * frameWorld;
    btTransform frameB = b ? bb.getWorldTransform().inverse() * frameWorld : frameWorld;
    j.constraint = joint->CreateConstraint(ba, frameA, bb, frameB);
    if (!j.constraint) return;
    world_->addConstraint(j.constraint.get(), !joint->enableCollision);
    j.a = a;
    j.b = b;
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
}

void WorldImpl::SortBodies() {
    bodyOrderDirty_ = false;
    bodiesByDepth_.clear();
    for (auto& b : bodies_) {
        int d = 0;
        for (Transform* t = b->rb->transform()->parent(); t; t = t->parent()) ++d;
        b->depth = d;
        bodiesByDepth_.push_back(b.get());
    }
    std::stable_sort(bodiesByDepth_.begin(), bodiesByDepth_.end(),
                     [](const BodyProxy* a, const BodyProxy* b) { return a->depth < b->depth; });
}

void WorldImpl::SyncStructure() {
    if (!structureDirty_ && !triggersDirty_) return;
    // Rebuilding a body marks its joints; one more round makes them.
    for (int round = 0; round < 3 && structureDirty_; ++round) {
        structureDirty_ = false;
        if (reattachAll_) {
            reattachAll_ = false;
            for (auto& p : colliders_)
                if (!p->dirty && p->role != Role::Controller && p->WantedBody() != p->body) p->dirty = true;
        }
        for (auto& p : colliders_)
            if (p->dirty) RebuildCollider(*p);
        for (auto& b : bodies_)
            if (b->compoundDirty) RebuildCompound(*b);
        if (bodyOrderDirty_) SortBodies();
        for (auto& j : joints_)
            if (j->dirty) RebuildJoint(*j);
    }
    if (triggersDirty_) {
        triggersDirty_ = false;
        triggers_.clear();
        for (auto& p : colliders_)
            if (p->object && p->trigger) triggers_.push_back(p.get());
    }
}

void WorldImpl::SyncTransforms() {
    SyncStructure();
    for (auto& owned : colliders_) {
        ColliderProxy& p = *owned;
        if (p.dirty) continue;
        Collider* c = p.collider;
        Transform* t = c->transform();
        const uint32_t v = t->poseVersion();
        bool rebuild = c->isTrigger != p.trigger || c->gameObject()->layer() != p.layer ||
                       c->shapeEdits_ != p.shapeEdits || c->ShapeHash() != p.shapeHash;
        if (!rebuild && v != p.poseVersion) {
            p.poseVersion = v;
            if (!SameBits(t->lossyScale(), p.scale) ||
                (p.role != Role::Controller && p.WantedBody() != p.body)) {
                rebuild = true;
            } else if (p.hasShape) {
                btTransform w = PoseFromTransform(p);
                if (!Finite(FromBt(w.getOrigin())) || !Finite(FromBt(w.getRotation()))) {
                    Debug::LogError(c->Label() +
                                    ": its transform is not a number; the collider stays where it was");
                } else if (p.role == Role::Static || p.role == Role::Controller) {
                    p.object->setWorldTransform(w);
                    p.object->setInterpolationWorldTransform(w);
                    world_->updateSingleAabb(p.object.get());
                } else if (p.role == Role::Part) {
                    BodyProxy& b = *p.body;
                    Transform* bt = b.rb->transform();
                    btTransform rel = b.ObjectPoseToBody(bt->position(), bt->rotation()).inverse() * w;
                    if (b.direct) {
                        if (!NearlyIdentity(rel)) {
                            // Moved within its body (an animated bone): a compound from now on, which
                            // follows such moves without a rebuild.
                            b.partMoves = true;
                            rebuild = true;
                        }
                    } else if (!NearlySame(rel, p.toBody)) {
                        p.toBody = rel;
                        b.compound->updateChildTransform(p.childIndex, rel, true);
                        if (b.inWorld) world_->updateSingleAabb(b.body.get());
                    }
                } else if (p.role == Role::Follower) {
                    BodyProxy& b = *p.body;
                    Transform* bt = b.rb->transform();
                    p.toBody = b.ObjectPoseToBody(bt->position(), bt->rotation()).inverse() * w;
                    p.object->setWorldTransform(w);
                    world_->updateSingleAabb(p.object.get());
                }
            }
        }
        if (rebuild) {
            p.dirty = true;
            structureDirty_ = true;
        }
    }
    for (auto& j : joints_)
        if (j->joint->connectedBody.key() != j->connectedKey) {
            j->dirty = true;
            structureDirty_ = true;
        }
    for (auto& b : bodies_)
        if (b->inWorld && b->rb->isKinematic != b->kinematic) {
            b->compoundDirty = true;
            structureDirty_ = true;
        }
    SyncStructure();
}

void WorldImpl::ControllerMoved(ColliderProxy& p) {
    if (!p.object) return;
    btTransform w = PoseFromTransform(p);
    p.object->setWorldTransform(w);
    p.object->setInterpolationWorldTransform(w);
    world_->updateSingleAabb(p.object.get());
    p.poseVersion = p.collider->transform()->poseVersion();
}

void WorldImpl::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (collide) {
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
    if (!Finite(g)) {
        Debug::LogError("Physics.gravity: (" + std::to_string(g.x) + ", " + std::to_string(g.y) + ", " +
                        std::to_string(g.z) + ") is not a number; kept");
        return;
    }
    gravity_ = g;
    world_->setGravity(ToBt(g));
}

}  // namespace ls::physics_detail
