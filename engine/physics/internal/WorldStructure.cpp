// Building what Bullet simulates from the components: collider shapes and objects, the compound shape and
// mass of each rigid body, joint constraints, and the order bodies step in.
#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Joint.h"
#include "engine/physics/internal/Poses.h"
#include "engine/physics/internal/WorldImpl.h"

namespace ls::physics_detail {

namespace {

// Trigger objects are missing from this mask on purpose: their overlaps are found in a separate
// pass, so dynamic bodies never pair with them.
constexpr int kDynamicMask = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupController;

// Linear damping per Bullet step that slows like v / (1 + dt * drag).
float DampingFor(float drag, float dt) {
    // Written as negated comparisons so that NaN also ends up here and gives no damping.
    if (!(drag > 0) || !(dt > 0)) return 0;
    // Bullet multiplies velocity by pow(1 - damping, dt) each step, so the wanted per-step factor
    // is raised to -1/dt to cancel that power. With drag 1 and dt 0.02, keep is 1.02^-50, about
    // 0.372, and damping about 0.628; Bullet then applies 0.372^0.02, which is 1 / 1.02 again.
    float keep = std::pow(1.0f + dt * drag, -1.0f / dt);
    return Mathf::Clamp01(1.0f - keep);
}

}  // namespace

// Undoes what RebuildCollider and RebuildCompound set up for one collider. It has to run while
// p.build still owns the shape, because the collision object, the compound or the body itself may
// point at it. Calling it on a collider that is already detached does nothing harmful.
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
                // The body is left out of the world with the compound as its shape; compoundDirty
                // makes RebuildCompound add it again.
                b->body->setCollisionShape(b->compound.get());
                b->direct = false;
            } else if (p.build.shape) {
                // Bullet fills the freed slot with the last child, so the childIndex of another
                // part may be stale until RebuildCompound numbers them again.
                b->compound->removeChildShape(p.build.shape.get());
            }
            b->compoundDirty = true;
        } else {
            // A follower adds neither shape nor mass to the body, so the compound can stay as it
            // is.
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

// Makes a collider again from its component: detach, build the shape, choose a role, then either
// join a body's parts or get a collision object of its own. A part gets its place only later, in
// RebuildCompound, which is why SyncStructure runs colliders before bodies.
void WorldImpl::RebuildCollider(ColliderProxy& p) {
    DetachCollider(p);
    p.build.Reset();
    p.hasShape = false;
    p.dirty = false;
    Collider* c = p.collider;
    Transform* t = c->transform();
    // These copies are what SyncTransforms compares against to notice a change. They are taken
    // before the early returns, so a collider that is left out is not tried again on every step.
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
    // The order of these tests matters: a controller stays a controller even below a rigid body.
    // Triggers and concave shapes under a body become followers, which move with it but stay out
    // of its compound and mass.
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
    // Set together with the world transform so that no motion is seen between the two poses.
    p.object->setInterpolationWorldTransform(p.object->getWorldTransform());
    p.object->setUserPointer(&p.tag);
    int flags =
        p.role == Role::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object->setCollisionFlags(flags);
    // Bullet skips a pair when both sides are inactive, so a static marked asleep costs nothing
    // next to a sleeping body. Followers and controllers may be moved at any step and must stay
    // active.
    p.object->setActivationState(p.role == Role::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    int group = p.role == Role::Static     ? kGroupStatic
                : p.role == Role::Follower ? kGroupKinematic
                                           : kGroupController;
    // Bullet pairs two objects only if each mask accepts the other's group, so statics, followers
    // and controllers meet dynamic bodies but not one another.
    int mask = kGroupDynamic;
    if (p.trigger) group = kGroupTrigger, mask = 0;  // overlaps come from the trigger pass, not the solver
    if (p.role == Role::Follower) {
        p.body = b;
        b->followers.push_back(&p);
        b->compoundDirty = true;  // places the follower in the body's frame
    }
    AddToWorld(p, group, mask);
}

// Builds the body's shape around its centre of mass, places its followers, sets flags and filters,
// and puts it back into the world. Mass, damping, gravity and the rest are only invalidated here;
// ApplyBodyParams sets them afterwards.
void WorldImpl::RebuildCompound(BodyProxy& b) {
    b.compoundDirty = false;
    Rigidbody* rb = b.rb;
    Transform* t = rb->transform();
    // Group and mask are given to Bullet when a body is added, so the body has to leave the world
    // and enter it again for them to change.
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    b.body->setCollisionShape(b.compound.get());
    b.direct = false;
    // Removing from the end means no remaining child is moved into a freed slot.
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    const Vector3 objPos = t->position();
    const Quaternion objRot = t->rotation();
    if (!Finite(objPos) || !Finite(objRot)) {
        Debug::LogError("Rigidbody on '" + rb->gameObject()->name() +
                        "': its transform is not a number; the body is left out");
        // With inWorld still false, ApplyBodyParams and RebuildJoint pass this body over.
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
    // Parts are weighted by volume, as if all had the same density. Volumes 1 at x = 0 and 3 at x
    // = 4 give 12 / 4 = 3, and the children then sit at -3 and 1. Without any volume the object's
    // origin is used.
    b.com = total > 0 ? com / total : Vector3::zero();
    const btVector3 shift = ToBt(b.com);
    for (size_t i = 0; i < b.parts.size(); ++i) {
        ColliderProxy* p = b.parts[i];
        // Bullet turns a body about its origin, so the children are shifted until the centre of
        // mass lies there.
        p->toBody.setOrigin(p->toBody.getOrigin() - shift);
        // The compound was emptied above and is filled in the order of parts, so both share one
        // index. SyncTransforms relies on it to move a single child.
        p->childIndex = static_cast<int>(i);
        b.compound->addChildShape(p->toBody, p->build.shape.get());
        // The pose is already taken in, so SyncTransforms need not handle it again.
        p->poseVersion = p->collider->transform()->poseVersion();
    }
    b.compound->recalculateLocalAabb();
    const btTransform bodyWorld = b.ObjectPoseToBody(objPos, objRot);
    // Followers come after the centre of mass is known, because toBody is relative to the body's
    // frame, not the object's.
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
    // With one part that has volume, the centre of mass is the part's own origin, so its offset
    // cancels out: a sphere 2 units away gives com 2 and a child at 0. A turned part still needs
    // the compound.
    body->setCollisionShape(b.direct ? b.parts[0]->build.shape.get() : b.compound.get());
    b.kinematic = rb->isKinematic;
    // Setting a mass of zero makes Bullet raise the static flag, so a body that was kinematic
    // still carries it and would be added as a static one if it stayed.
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
        // Forced, because the plain setter does not leave DISABLE_DEACTIVATION, the state a
        // formerly kinematic body is in.
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
        group = kGroupDynamic;
        mask = kDynamicMask;
    }
    // A body of trigger colliders only has no shape to touch anything with: no broadphase pairs for it
    // (each would make and free a compound pair algorithm as a fast body, a bullet, passes things).
    if (b.parts.empty()) mask = 0;
    b.mass = -1;  // parameters go in again for the new shape
    b.constraints = -1;
    b.dampingDt = -1;
    b.cdm = static_cast<CollisionDetectionMode>(-1);
    // NaN never has the same bits as a finite gravity, so ApplyBodyParams is sure to set it again.
    // That is needed because Bullet may write the world's gravity into a body as it is added.
    b.gravity = {std::nanf(""), 0, 0};
    world_->addRigidBody(body, group, mask);
    b.inWorld = true;
    b.poseVersion = t->poseVersion();
    // Joint frames are stored relative to the body's pose, and that origin moves along with the
    // centre of mass.
    for (JointProxy* j : b.joints) j->dirty = true;
    structureDirty_ = true;  // joints of this body are made again after it
}

// Hands the component's settings to Bullet, but only those that differ from the copy kept in the
// proxy. RebuildCompound spoils these copies to have them sent again.
void WorldImpl::ApplyBodyParams(BodyProxy& b, float dt) {
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    if (!b.inWorld) return;
    if (rb->mass != b.mass) {
        float m = rb->mass;
        // The negated test catches NaN too. The replacement is written back to the component, so
        // the error is not logged again each step.
        if (!(m > 0) || !std::isfinite(m)) {
            Debug::LogError("Rigidbody on '" + rb->gameObject()->name() + "': mass " +
                            std::to_string(rb->mass) + " is not a positive number; using 1");
            rb->mass = m = 1;
        }
        b.mass = m;
        if (b.kinematic) {
            // Zero mass means immovable to Bullet: contacts and joints cannot push a kinematic
            // body.
            body->setMassProps(0, btVector3(0, 0, 0));
        } else {
            btVector3 inertia;
            // A solid ball has inertia 2/5 * m * r * r, which for r = 0.5 is 0.4 * 0.25 * m = 0.1
            // * m. An empty compound has no extent to derive one from.
            if (b.parts.empty())
                inertia = btVector3(1, 1, 1) * (0.1f * m);  // a 0.5-radius ball, for bodies of triggers only
            else
                body->getCollisionShape()->calculateLocalInertia(m, inertia);
            body->setMassProps(m, inertia);
        }
        // setMassProps changes only the local inertia; the world-space tensor has to be derived
        // again from it.
        body->updateInertiaTensor();
    }
    // The step length is compared as well, since DampingFor gives another value for the same drag
    // when dt changes.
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
        // Without this flag Bullet would overwrite the body's gravity with the world's when the
        // body is added or the world's gravity is set.
        body->setFlags(rb->useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(g));
        // A sleeping body would otherwise ignore the new gravity and stay hanging.
        if (!b.kinematic) body->activate();
    }
    if (rb->constraints != b.constraints) {
        b.constraints = rb->constraints;
        const int c = rb->constraints;
        // A factor of 0 makes Bullet drop forces and impulses along that world axis.
        body->setLinearFactor(btVector3(c & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                        c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                        c & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
        body->setAngularFactor(btVector3(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                         c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                         c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
    }
    if (rb->collisionDetectionMode != b.cdm) {
        b.cdm = rb->collisionDetectionMode;
        // Zero stands for no sweep, and it stays so for discrete bodies and those without parts.
        b.ccdRadius = 0;
        if (b.cdm != CollisionDetectionMode::Discrete && !b.parts.empty()) {
            // A sphere inside the body is swept whenever the body moves further than it in one step
            // (ClampFastMotion). Bullet's own sweep is left off: it reallocates its predictive contacts
            // every step it acts.
            btVector3 mn, mx;
            body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 half = (mx - mn) * 0.5f;
            // Half of the smallest half side: half sides of 0.5, 0.1 and 1 give 0.05. The floor
            // keeps the radius above zero for flat shapes.
            b.ccdRadius = std::max(0.5f * std::min({half.x(), half.y(), half.z()}), 1e-3f);
        }
        body->setCcdMotionThreshold(0);
    }
}

// The world holds a plain pointer to the constraint, so it is removed there before being freed.
// Both bodies forget the joint too, or RebuildCompound would go on marking it.
void WorldImpl::DestroyJointConstraint(JointProxy& j) {
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    for (BodyProxy* b : {j.a, j.b})
        if (b) b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), &j), b->joints.end());
    j.a = j.b = nullptr;
}

// Builds one joint frame in world space from the anchor and axes, then expresses it relative to
// each body. Both bodies must already be in the world at their current poses.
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
    // A normalized axis has length 1, so anything below 0.5 had no usable direction.
    if (x.sqrMagnitude() < 0.5f) x = t->right();
    Vector3 z = t->TransformDirection(joint->SecondaryAxis());
    // Removes the part of z along x to make them perpendicular: x = (1,0,0) and z = (1,0,1) leave
    // (0,0,1).
    z = (z - x * Vector3::Dot(z, x)).normalized();
    if (z.sqrMagnitude() < 0.5f) {
        // The secondary axis was zero or parallel to x. Up serves as the helper unless x is itself
        // nearly vertical, where the cross product would come close to zero.
        z = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::right()).normalized();
    }
    Vector3 y = Vector3::Cross(z, x);
    // The constructor takes rows, so the axes x, y and z end up as columns.
    btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btTransform frameWorld(basis, ToBt(pivot));
    if (!Finite(pivot)) return;
    btRigidBody& ba = *a->body;
    // Without a connected body the joint holds to Bullet's shared fixed body. Its pose is the
    // identity, so frameB is simply the world frame.
    btRigidBody& bb = b ? *b->body : btTypedConstraint::getFixedBody();
    btTransform frameA = ba.getWorldTransform().inverse() * frameWorld;
    btTransform frameB = b ? bb.getWorldTransform().inverse() * frameWorld : frameWorld;
    j.constraint = joint->CreateConstraint(ba, frameA, bb, frameB);
    if (!j.constraint) return;
    // Bullet's flag means the opposite: true turns collisions between the joined bodies off.
    world_->addConstraint(j.constraint.get(), !joint->enableCollision);
    j.a = a;
    j.b = b;
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
}

// Depth counts all parents, with or without a body, so a body always comes after those above it in
// the hierarchy. The stable sort keeps the order of bodies_ among equal depths.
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

// Applies pending changes in a fixed order: colliders, then bodies, then joints, as each stage
// uses what the one before it made.
void WorldImpl::SyncStructure() {
    if (!structureDirty_ && !triggersDirty_) return;
    // Rebuilding a body marks its joints; one more round makes them.
    for (int round = 0; round < 3 && structureDirty_; ++round) {
        // Cleared before the work, so that a rebuild below can set it again and ask for another
        // round.
        structureDirty_ = false;
        for (const Ref<Collider>& ref : recheck_) {
            Collider* c = ref.get();
            ColliderProxy* p = c ? c->proxy_ : nullptr;
            // Controllers are exempt because their body stays null even under a rigid body, so the
            // comparison would mark them for nothing.
            if (p && !p->dirty && p->role != Role::Controller && p->WantedBody() != p->body) p->dirty = true;
        }
        recheck_.clear();
        for (auto& p : colliders_)
            if (p->dirty) RebuildCollider(*p);
        for (auto& b : bodies_)
            if (b->compoundDirty) RebuildCompound(*b);
        if (bodyOrderDirty_) SortBodies();
        for (auto& j : joints_)
            if (j->dirty) RebuildJoint(*j);
    }
    // Done last, since the rebuilds above replace collision objects. Triggers without a shape have
    // no object and are skipped.
    if (triggersDirty_) {
        triggersDirty_ = false;
        triggers_.clear();
        for (auto& p : colliders_)
            if (p->object && p->trigger) triggers_.push_back(p.get());
    }
}

}  // namespace ls::physics_detail
