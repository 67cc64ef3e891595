// The physics step: bodies in, simulation, poses out, then trigger overlaps and new collisions, delivered
// to behaviours once all bookkeeping is done (so callbacks may destroy, disable or move anything).
#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/internal/WorldImpl.h"

namespace ls::physics_detail {

namespace {

constexpr float kTouching = 0.005f;  // Bullet keeps points a little apart; closer than this counts as contact
constexpr float kMaxCoordinate = 1e7f;  // units from the origin
constexpr float kMaxSpeed = 1e6f;       // units per second

// Exact comparison: negative zero counts as zero, while a NaN component makes the result false.
bool IsZero(const Vector3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

std::string BodyLabel(const Rigidbody* rb) {
    return "Rigidbody on '" + rb->gameObject()->name() + "'";
}

// Which children of `other` overlap the tested object (bit per child; bit 0 for a plain object).
struct OverlapTest final : btCollisionWorld::ContactResultCallback {
    explicit OverlapTest(const btCollisionObject* o) : other(o) {}
    // Bullet may report points that are still apart, so a positive distance is dropped. Each
    // remaining point marks a child of `other` in the bit set.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        // The tested object can arrive on either side of the pair, so the side is found by
        // comparing objects rather than by position.
        int index = w0->getCollisionObject() == other ? index0 : index1;
        (void)w1;
        // A shape that is not a compound child reports index -1, which becomes bit 0. Child 3
        // would set the value 8. Shifting a 64-bit value by 64 or more is undefined, hence the
        // bound on the next line.
        if (index < 0) index = 0;
        if (index < 64) children |= uint64_t(1) << index;
        return 0;
    }
    const btCollisionObject* other;
    uint64_t children = 0;
};

// A body answers with its velocity from before the step, because the solver has already changed
// the current one by the time contacts are read. A collider with neither a body nor the Controller
// role counts as standing still.
Vector3 VelocityOf(const ColliderProxy* p) {
    if (p->body) return p->body->preStepVelocity;
    if (p->role == Role::Controller) return static_cast<const CharacterController*>(p->collider)->velocity();
    return {};
}

// Calls every live, enabled behaviour on `go` whose type declares the hook. The state checks are
// made just before each call, so a behaviour disabled by an earlier callback in this loop is
// passed over.
template <class F>
void DeliverTo(GameObject* go, Hook hook, F&& call) {
    if (!go || go->isPendingDestroy() || !go->activeInHierarchy()) return;
    const auto& comps = go->components();
    // The loop uses an index and reads the size again each round because a callback may add
    // components, and growing the list would invalidate an iterator.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        // The type test must come before the cast below, which is valid for behaviours only.
        if (!c->type().isBehaviour || !c->type().Has(hook)) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (!b->isActiveAndEnabled() || b->isPendingDestroy()) continue;
        call(b);
    }
}

// The objects that hear about a collider's contacts: its own, and its rigid body's when that is another.
template <class F>
void DeliverToSide(Collider* self, Hook hook, F&& call) {
    GameObject* own = self->gameObject();
    // The body recorded in the physics proxy comes first; the component's own lookup serves a
    // collider that has no proxy or no body in it.
    Rigidbody* rb = self->physicsProxy() && self->physicsProxy()->body ? self->physicsProxy()->body->rb
                                                                       : self->attachedRigidbody();
    GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
    DeliverTo(own, hook, call);
    // When the collider sits on the body's own object, a second delivery would call the same
    // behaviours twice.
    if (bodyObject && bodyObject != own) DeliverTo(bodyObject, hook, call);
}

}  // namespace

// Carries outside changes into Bullet before the step. Edits are recognised by comparing the
// transform's version and the component's velocities with what PostStepBody last recorded. The
// order matters: pose, move requests, assigned velocities, accumulated impulses, then sleep or
// wake, so that each later request acts on the result of the earlier ones.
void WorldImpl::PreStepBody(BodyProxy& b) {
    // Returning here leaves the move, impulse and sleep requests of a body outside the world
    // pending, since they are cleared further down.
    if (!b.inWorld) return;
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    Transform* t = rb->transform();
    // A teleport. Setting the interpolation pose as well keeps Bullet from reading the jump of a
    // kinematic body as velocity. Setting a pose does not wake a sleeping body, so that is done
    // explicitly, and followers are separate collision objects that must be placed by hand.
    auto place = [&](const btTransform& w) {
        body->setWorldTransform(w);
        body->setInterpolationWorldTransform(w);
        if (!b.kinematic) body->activate(true);
        for (ColliderProxy* f : b.followers) f->object->setWorldTransform(w * f->toBody);
        b.moved = true;
    };
    // PostStepBody stores the version after its own write, so a difference here means something
    // else changed the transform.
    if (t->poseVersion() != b.poseVersion) {
        b.poseVersion = t->poseVersion();
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        if (Finite(p) && Finite(q)) {
            place(b.ObjectPoseToBody(p, q));
        } else {
            Debug::LogError(BodyLabel(rb) + ": its transform is not a number; the body stays where it was");
            b.moved = true;  // puts the transform back
        }
    }
    if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
        Vector3 p;
        Quaternion q;
        // Starting from the body's current pose lets a request for position alone keep the
        // rotation, and the other way round. A transform change applied just above is already
        // included.
        b.BodyToObjectPose(p, q);
        if (rb->hasMovePosition_) p = rb->movePosition_;
        if (rb->hasMoveRotation_) q = rb->moveRotation_.normalized();
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        const btTransform w = b.ObjectPoseToBody(p, q);
        // The kinematic branch leaves the interpolation pose at the old place on purpose: a move
        // of 0.1 units in a 0.02 second step gives 5 units per second, which the solver uses when
        // the body pushes others. A dynamic body is teleported instead and keeps its velocity.
        if (b.kinematic) {
            body->setWorldTransform(w);  // Bullet derives the body's velocity from the previous pose
            for (ColliderProxy* f : b.followers) f->object->setWorldTransform(w * f->toBody);
            // PostStepBody writes a kinematic body's pose back to the transform only when this
            // flag is set.
            b.moved = true;
        } else {
            place(w);
        }
    }
    if (!b.kinematic) {
        // Comparing bits instead of values gives a definite answer for NaN too, which never equals
        // itself in an ordinary comparison.
        if (!SameBits(rb->velocity, b.lastVelocity)) {
            if (Finite(rb->velocity)) {
                // The factor scales each axis, so an axis with factor 0 stays still whatever
                // velocity was assigned.
                body->setLinearVelocity(ToBt(rb->velocity) * body->getLinearFactor());
                // Assigning zero stops the body but does not wake it.
                if (!IsZero(rb->velocity)) body->activate(true);
            } else {
                Debug::LogError(BodyLabel(rb) + ": velocity is not a number; kept the body's");
                // Overwriting the bad value gives game code a usable number to read and keeps the
                // same error from being raised again next step.
                rb->velocity = FromBt(body->getLinearVelocity());
            }
            b.lastVelocity = rb->velocity;
        }
        if (!SameBits(rb->angularVelocity, b.lastAngularVelocity)) {
            if (Finite(rb->angularVelocity)) {
                body->setAngularVelocity(ToBt(rb->angularVelocity) * body->getAngularFactor());
                if (!IsZero(rb->angularVelocity)) body->activate(true);
            } else {
                Debug::LogError(BodyLabel(rb) + ": angularVelocity is not a number; kept the body's");
                rb->angularVelocity = FromBt(body->getAngularVelocity());
            }
            b.lastAngularVelocity = rb->angularVelocity;
        }
        // Impulses are divided by mass or inertia, velocity changes are not: for a mass of 2, an
        // impulse of 10 adds 5 units per second while a velocity change of 10 adds 10. This runs
        // after the assigned velocities so that both add to them instead of being overwritten.
        if (!IsZero(rb->pendingImpulse_) || !IsZero(rb->pendingDeltaV_) ||
            !IsZero(rb->pendingTorqueImpulse_) || !IsZero(rb->pendingAngularDeltaV_)) {
            body->applyCentralImpulse(ToBt(rb->pendingImpulse_));
            body->setLinearVelocity(body->getLinearVelocity() +
                                    ToBt(rb->pendingDeltaV_) * body->getLinearFactor());
            body->applyTorqueImpulse(ToBt(rb->pendingTorqueImpulse_));
            body->setAngularVelocity(body->getAngularVelocity() +
                                     ToBt(rb->pendingAngularDeltaV_) * body->getAngularFactor());
            body->activate(true);
        }
        // Request 1 puts the body to sleep and 2 wakes it. Coming last, a sleep request wins over
        // the activations above, and clearing the velocities keeps old motion from resuming when
        // the body wakes.
        if (rb->sleepRequest_ == 1) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            body->setActivationState(ISLAND_SLEEPING);
        } else if (rb->sleepRequest_ == 2) {
            body->activate(true);
        }
    }
    // Cleared for kinematic bodies too, or forces added in that state would pile up and be
    // released at once when the body becomes dynamic.
    rb->pendingImpulse_ = rb->pendingDeltaV_ = rb->pendingTorqueImpulse_ = rb->pendingAngularDeltaV_ = {};
    rb->sleepRequest_ = 0;
    // Taken after all edits. The velocity feeds the contact tests and the reported relative
    // velocity; the pose is where ClampFastMotion starts its sweep and where PostStepBody returns
    // a broken body. A teleport is therefore not swept as if it were motion.
    b.preStepVelocity = FromBt(body->getLinearVelocity());
    b.preStepPose = body->getWorldTransform();
}

// Whether a simulated body is still within what single-precision simulation can hold. Past it (a huge
// velocity or force from game code) Bullet drops the body from the simulation or fills it with NaN.
static bool Sane(const btRigidBody& body) {
    const btTransform& w = body.getWorldTransform();
    const Vector3 p = FromBt(w.getOrigin()), v = FromBt(body.getLinearVelocity()),
                  av = FromBt(body.getAngularVelocity());
    // Squared lengths avoid the square root. A finite but huge coordinate whose square overflows
    // to infinity fails the comparison as well. Angular velocity has no upper limit here, it must
    // just be finite.
    return body.getActivationState() != DISABLE_SIMULATION && Finite(p) && Finite(v) && Finite(av) &&
           Finite(FromBt(w.getRotation())) && p.sqrMagnitude() < kMaxCoordinate * kMaxCoordinate &&
           v.sqrMagnitude() < kMaxSpeed * kMaxSpeed;
}

// Continuous detection: a body that moved further than its inner sphere this step is swept here and
// stopped where that sphere first meets a solid; the next step's contacts take its speed.
void WorldImpl::ClampFastMotion(BodyProxy& b) {
    btRigidBody* body = b.body.get();
    const float r = b.ccdRadius;
    const btVector3 from = b.preStepPose.getOrigin();
    btTransform w = body->getWorldTransform();
    const btVector3 to = w.getOrigin();
    // The negated test also rejects a NaN radius. With a radius of 0.5, a move of 0.4 (0.16
    // against 0.25) is left alone, while a move of 3 (9 against 0.25) is swept.
    if (!(r > 0) || (to - from).length2() <= r * r) return;
    btSphereShape sphere(r);
    SweepHit hit;
    if (!SweepConvex(&sphere, btTransform(btQuaternion::getIdentity(), from),
                     btTransform(btQuaternion::getIdentity(), to), body, b.rb->gameObject()->layer(), hit))
        return;
    // Position alone is cut back: a move from 0 to 8 with fraction 0.25 ends at 2. The rotation
    // from the step and the velocity stay, so the body still presses on what it met.
    w.setOrigin(from.lerp(to, hit.fraction));
    body->setWorldTransform(w);
    body->setInterpolationWorldTransform(w);
    // The pose changed after Bullet's own update, so the broadphase bounds are refreshed for the
    // trigger pass and for queries.
    world_->updateSingleAabb(body);
}

// Brings the simulated pose and velocities back to the components and records them as the baseline
// for the next PreStepBody. Correction of a broken or too fast body comes first, so that the
// transform receives the final pose.
void WorldImpl::PostStepBody(BodyProxy& b) {
    if (!b.inWorld) return;
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    Transform* t = rb->transform();
    if (!b.kinematic && !Sane(*body)) {
        Debug::LogError(BodyLabel(rb) +
                        ": its motion went past what the simulation can hold; stopped where it was");
        body->setWorldTransform(b.preStepPose);
        body->setInterpolationWorldTransform(b.preStepPose);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        body->clearForces();
        // The forced variant is needed because Bullet's ordinary state change is ignored once a
        // body is in DISABLE_SIMULATION.
        body->forceActivationState(ACTIVE_TAG);
        world_->updateSingleAabb(body);
        b.moved = true;
    } else if (!b.kinematic && b.cdm != CollisionDetectionMode::Discrete) {
        ClampFastMotion(b);
    }
    // A sleeping body has not moved, so its transform is left untouched unless its pose was set
    // from outside.
    if (b.moved || (!b.kinematic && body->isActive())) {
        Vector3 p;
        Quaternion q;
        b.BodyToObjectPose(p, q);
        if (Finite(p) && Finite(q)) t->SetPositionAndRotation(p, q);
        const btTransform& w = body->getWorldTransform();
        // Bullet does not know that followers belong to the body. Their poses and bounds must be
        // current before CollectTriggers searches the broadphase.
        for (ColliderProxy* f : b.followers) {
            f->object->setWorldTransform(w * f->toBody);
            world_->updateSingleAabb(f->object.get());
        }
    }
    b.moved = false;
    // Read after the write above, which may itself raise the version. Without this the next
    // PreStepBody would take the body's own motion for an outside move, and teleport and wake it.
    b.poseVersion = t->poseVersion();
    for (ColliderProxy* p : b.parts) p->poseVersion = p->collider->transform()->poseVersion();
    for (ColliderProxy* p : b.followers) p->poseVersion = p->collider->transform()->poseVersion();
    if (!b.kinematic) {
        // Component and baseline get identical bits, so any later difference is an assignment by
        // game code. A kinematic body's component values are left as they are.
        rb->velocity = b.lastVelocity = FromBt(body->getLinearVelocity());
        rb->angularVelocity = b.lastAngularVelocity = FromBt(body->getAngularVelocity());
    }
}

void WorldImpl::Step(float dt) {
    // The negated comparison rejects zero, negative and NaN durations; the second test rejects
    // infinity.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    stepDt_ = dt;
    SyncTransforms();
    for (BodyProxy* b : bodiesByDepth_) {
        ApplyBodyParams(*b, dt);
        PreStepBody(*b);
    }
    // With zero substeps allowed, Bullet advances by `dt` in one variable step and keeps no
    // leftover time, so the poses read below belong to exactly this step.
    world_->stepSimulation(dt, 0, dt);
    for (BodyProxy* b : bodiesByDepth_) PostStepBody(*b);
    // Triggers are tested after PostStepBody, against the final poses. Dispatch comes last because
    // callbacks may change the very objects and lists that the two passes walk.
    CollectTriggers();
    CollectCollisions();
    Dispatch();
}

// --- triggers -----------------------------------------------------------------------------------------

void WorldImpl::CollectTriggers() {
    // The whole set of overlaps is found afresh each step, sorted, and compared with the previous
    // set to tell enter, stay and exit apart.
    triggerPairsNext_.clear();
    CandidateCollector collect(candidates_);
    auto add = [&](ColliderProxy* t, ColliderProxy* q) {
        PairEvent e;
        e.a = t->ref;
        e.b = q->ref;
        e.ka = e.a.key();
        e.kb = e.b.key();
        // The smaller key goes first, so a pair has one form whichever side found it: keys 9 and 4
        // are stored as 4 and 9.
        if (e.kb < e.ka) {
            std::swap(e.a, e.b);
            std::swap(e.ka, e.kb);
        }
        triggerPairsNext_.push_back(e);
    };
    for (ColliderProxy* t : triggers_) {
        if (!t->object) continue;
        btVector3 mn, mx;
        t->object->getCollisionShape()->getAabb(t->object->getWorldTransform(), mn, mx);
        // The collector only appends, so the candidates of the previous trigger must be cleared.
        candidates_.clear();
        broadphase_->aabbTest(mn, mx, collect);
        const bool tMoves = t->body != nullptr;
        for (const btCollisionObject* o : candidates_) {
            if (o == t->object.get()) continue;
            auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
            if (!tag) continue;
            // The tag is the first member of both proxy types, which is what allows its address to
            // be cast back to the proxy.
            if (tag->kind == ObjectTag::Body) {
                auto* ob = reinterpret_cast<const BodyProxy*>(tag);
                if (ob == t->body || ob->parts.empty()) continue;
                OverlapTest test(o);
                world_->contactPairTest(t->object.get(), const_cast<btCollisionObject*>(o), test);
                // One test covers the whole body, and bit i stands for parts[i], so the order of
                // parts must match the compound's children. A body using its single part's shape
                // directly reports bit 0, which is parts[0].
                for (size_t i = 0; i < ob->parts.size() && i < 64; ++i)
                    if ((test.children >> i) & 1u) {
                        ColliderProxy* q = ob->parts[i];
                        // Checked per part, since parts of one body can be on different layers.
                        if (LayersCollide(t->layer, q->layer)) add(t, q);
                    }
                continue;
            }
            auto* q = const_cast<ColliderProxy*>(reinterpret_cast<const ColliderProxy*>(tag));
            if (t->body && q->body == t->body) continue;
            if (!tMoves && !q->body && q->role != Role::Controller) continue;  // neither side moves
            if (q->trigger && q < t) continue;                                 // the pair is tested from q
            if (!LayersCollide(t->layer, q->layer)) continue;
            OverlapTest test(o);
            world_->contactPairTest(t->object.get(), const_cast<btCollisionObject*>(o), test);
            if (test.children) add(t, q);
        }
    }
    // The merge below needs sorted lists without repeats. A pair listed twice now and once before
    // would yield a stay followed by a false enter.
    std::sort(triggerPairsNext_.begin(), triggerPairsNext_.end());
    triggerPairsNext_.erase(std::unique(triggerPairsNext_.begin(), triggerPairsNext_.end(),
                                        [](const PairEvent& x, const PairEvent& y) { return x.SameKeys(y); }),
                            triggerPairsNext_.end());
    auto emit = [&](PendingEvent::Kind kind, const PairEvent& e) {
        PendingEvent p;
        p.kind = kind;
        p.a = e.a;
        p.b = e.b;
        pending_.push_back(p);
    };
    // Walks both sorted lists together. With (1,2), (1,5) before and (1,5), (3,4) now, it emits
    // exit for (1,2), stay for (1,5) and enter for (3,4).
    size_t i = 0, j = 0;
    const auto& prev = triggerPairs_;
    const auto& next = triggerPairsNext_;
    while (i < prev.size() || j < next.size()) {
        if (j == next.size() || (i < prev.size() && prev[i] < next[j])) {
            // Left: only pairs whose colliders are both still in the world say goodbye.
            Collider* a = prev[i].a.get();
            Collider* b = prev[i].b.get();
            if (a && b && a->physicsProxy() && b->physicsProxy()) emit(PendingEvent::TriggerExit, prev[i]);
            ++i;
        } else if (i == prev.size() || next[j] < prev[i]) {
            emit(PendingEvent::TriggerEnter, next[j++]);
        } else {
            emit(PendingEvent::TriggerStay, next[j++]);
            ++i;
        }
    }
    // The current set becomes the previous one for the next step, and the old buffer is kept for
    // reuse.
    std::swap(triggerPairs_, triggerPairsNext_);
}

// --- collisions ---------------------------------------------------------------------------------------

void WorldImpl::CollectCollisions() {
    // Contact points are grouped by collider pair, and pairs that were not touching in the
    // previous step become enter events. Events refer to contacts_ by position, so it must stay
    // unchanged until Dispatch has finished.
    collisionPairsNext_.clear();
    contacts_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* man = dispatcher_->getManifoldByIndexInternal(m);
        const int n = man->getNumContacts();
        // Bullet can keep a manifold for a pair whose bounds overlap though the shapes do not
        // touch.
        if (n == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        // A manifold holds at most four points, so even if each belonged to a different pair of
        // colliders, four groups are enough.
        struct Group {
            ColliderProxy *c0, *c1;
            int points[4];
            int count;
        } groups[4];
        int groupCount = 0;
        for (int k = 0; k < n && k < 4; ++k) {
            const btManifoldPoint& pt = man->getContactPoint(k);
            ColliderProxy* c0 = ColliderOf(o0, pt.m_index0);
            ColliderProxy* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1) continue;
            // Distances are as found before the step. A point still apart counts when the two were
            // closing fast enough to meet within the step (the solver let them meet there).
            if (pt.getDistance() > kTouching) {
                // The normal points from body 1 to body 0, so a positive value means the two are
                // approaching.
                const float closing =
                    Vector3::Dot(VelocityOf(c1) - VelocityOf(c0), FromBt(pt.m_normalWorldOnB));
                // At a distance of 0.055 the gap to close is 0.05. In a 0.02 second step, 3 units
                // per second covers 0.06 and counts, while 2 covers 0.04 and does not.
                if (closing * stepDt_ < pt.getDistance() - kTouching) continue;
            }
            int g = 0;
            while (g < groupCount && !(groups[g].c0 == c0 && groups[g].c1 == c1)) ++g;
            if (g == groupCount) groups[groupCount++] = {c0, c1, {}, 0};
            groups[g].points[groups[g].count++] = k;
        }
        for (int g = 0; g < groupCount; ++g) {
            const Group& grp = groups[g];
            PairEvent e;
            e.a = grp.c0->ref;
            e.b = grp.c1->ref;
            e.ka = e.a.key();
            e.kb = e.b.key();
            bool aIsBody0 = true;
            if (e.kb < e.ka) {
                std::swap(e.a, e.b);
                std::swap(e.ka, e.kb);
                aIsBody0 = false;
            }
            ColliderProxy* pa = aIsBody0 ? grp.c0 : grp.c1;
            ColliderProxy* pb = aIsBody0 ? grp.c1 : grp.c0;
            // This is b's velocity minus a's, the other side's motion as a sees it. With a at rest
            // and b falling at 5, a is told (0, -5, 0); Dispatch negates it for b.
            e.relativeVelocity = VelocityOf(pb) - VelocityOf(pa);
            e.firstContact = static_cast<uint32_t>(contacts_.size());
            e.contactCount = static_cast<uint32_t>(grp.count);
            // Writes 2 * count entries: with two points starting at 6, a's view is at 6 and 7 and
            // b's at 8 and 9. Dispatch relies on this layout.
            for (int side = 0; side < 2; ++side)
                for (int k = 0; k < grp.count; ++k) {
                    const btManifoldPoint& pt = man->getContactPoint(grp.points[k]);
                    // Bullet's normal points from body 1 towards body 0.
                    Vector3 n0 = FromBt(pt.m_normalWorldOnB);
                    // Normalised to point towards a, so each side later receives a normal pointing
                    // towards itself.
                    Vector3 na = aIsBody0 ? n0 : -n0;
                    ContactPoint c;
                    c.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                    c.normal = side == 0 ? na : -na;
                    c.thisCollider = side == 0 ? pa->collider : pb->collider;
                    c.otherCollider = side == 0 ? pb->collider : pa->collider;
                    c.separation = pt.getDistance();
                    contacts_.push_back(c);
                }
            collisionPairsNext_.push_back(e);
        }
    }
    // Each event carries its own range into contacts_, so reordering events does not disturb the
    // contacts. If a pair came from several manifolds, one event remains, with that manifold's
    // points.
    std::sort(collisionPairsNext_.begin(), collisionPairsNext_.end());
    collisionPairsNext_.erase(
        std::unique(collisionPairsNext_.begin(), collisionPairsNext_.end(),
                    [](const PairEvent& x, const PairEvent& y) { return x.SameKeys(y); }),
        collisionPairsNext_.end());
    size_t i = 0;
    // Both lists are sorted, so `i` moves forward without restarting. With (1,2), (3,4) before and
    // (1,2), (2,5) now, only (2,5) produces an event; pairs that ended produce none.
    for (const PairEvent& e : collisionPairsNext_) {
        while (i < collisionPairs_.size() && collisionPairs_[i] < e) ++i;
        if (i < collisionPairs_.size() && collisionPairs_[i].SameKeys(e)) continue;
        PendingEvent p;
        p.kind = PendingEvent::CollisionEnter;
        p.a = e.a;
        p.b = e.b;
        p.firstContact = e.firstContact;
        p.contactCount = e.contactCount;
        p.relativeVelocity = e.relativeVelocity;
        pending_.push_back(p);
    }
    // Continuing pairs are stored as well, otherwise a resting contact would enter again on the
    // next step.
    std::swap(collisionPairs_, collisionPairsNext_);
}

// --- delivery -----------------------------------------------------------------------------------------

void WorldImpl::Dispatch() {
    if (pending_.empty()) return;
    dispatching_ = true;
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied so that the event stays valid even if pending_ were to grow during a callback.
        const PendingEvent e = pending_[i];
        for (int side = 0; side < 2; ++side) {
            Collider* self = (side == 0 ? e.a : e.b).get();
            Collider* other = (side == 0 ? e.b : e.a).get();
            // References are resolved anew for each side because the first side's callbacks may
            // have destroyed a collider. In that case the rest of this event is dropped and the
            // next one follows.
            if (!self || !other) break;
            switch (e.kind) {
                case PendingEvent::TriggerEnter:
                    DeliverToSide(self, Hook::OnTriggerEnter,
                                  [&](Behaviour* b) { b->OnTriggerEnter(other); });
                    break;
                case PendingEvent::TriggerStay:
                    DeliverToSide(self, Hook::OnTriggerStay, [&](Behaviour* b) { b->OnTriggerStay(other); });
                    break;
                case PendingEvent::TriggerExit:
                    DeliverToSide(self, Hook::OnTriggerExit, [&](Behaviour* b) { b->OnTriggerExit(other); });
                    break;
                case PendingEvent::CollisionEnter: {
                    Collision c;
                    c.collider = other;
                    c.rigidbody = other->physicsProxy() && other->physicsProxy()->body
                                      ? other->physicsProxy()->body->rb
                                      : other->attachedRigidbody();
                    c.gameObject = other->gameObject();
                    c.transform = c.rigidbody ? c.rigidbody->transform() : other->transform();
                    c.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
                    // A view into contacts_, not a copy. The next step's CollectCollisions clears
                    // that storage, so a behaviour that wants to keep the contacts must copy them.
                    c.contacts = std::span<const ContactPoint>(
                        contacts_.data() + e.firstContact + side * e.contactCount, e.contactCount);
                    DeliverToSide(self, Hook::OnCollisionEnter,
                                  [&](Behaviour* b) { b->OnCollisionEnter(c); });
                    break;
                }
            }
        }
    }
    pending_.clear();
    dispatching_ = false;
}

}  // namespace ls::physics_detail
