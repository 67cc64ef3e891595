// Following the components' transforms each step: moved colliders are placed again, and what changed
// shape, layer, trigger flag or body is marked for the structure rebuild.
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Joint.h"
#include "engine/physics/internal/Poses.h"
#include "engine/physics/internal/WorldImpl.h"

namespace ls::physics_detail {

// Pending structure changes go first, so that the comparisons below work on up-to-date proxies.
// Small moves are applied in place; anything larger is only marked and then done by the second
// SyncStructure.
void WorldImpl::SyncTransforms() {
    SyncStructure();
    for (auto& owned : colliders_) {
        ColliderProxy& p = *owned;
        if (p.dirty) continue;
        Collider* c = p.collider;
        Transform* t = c->transform();
        const uint32_t v = t->poseVersion();
        // Checked on every step, apart from the pose version, because these can change while the
        // transform stands still.
        bool rebuild = c->isTrigger != p.trigger || c->gameObject()->layer() != p.layer ||
                       c->shapeEdits_ != p.shapeEdits || c->ShapeHash() != p.shapeHash;
        if (!rebuild && v != p.poseVersion) {
            p.poseVersion = v;
            // Scale is built into the shape, so a new scale needs a new shape. A different body
            // means the collider was moved to another place in the hierarchy.
            if (!SameBits(t->lossyScale(), p.scale) || (p.role != Role::Controller && BodyFor(p) != p.body)) {
                rebuild = true;
            } else if (p.hasShape) {
                btTransform w = PoseFromTransform(p);
                if (!Finite(FromBt(w.getOrigin())) || !Finite(FromBt(w.getRotation()))) {
                    Debug::LogError(c->Label() +
                                    ": its transform is not a number; the collider stays where it was");
                } else if (p.role == Role::Static || p.role == Role::Controller) {
                    p.object->setWorldTransform(w);
                    p.object->setInterpolationWorldTransform(w);
                    // Setting the transform does not move the broadphase box; queries would look
                    // for the object at its old place until the box is refreshed.
                    world_->updateSingleAabb(p.object.get());
                } else if (p.role == Role::Part) {
                    BodyProxy& b = *p.body;
                    Transform* bt = b.rb->transform();
                    // Relative to the body, a part that merely travels along keeps the same pose,
                    // so ordinary motion of the body changes nothing below.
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
                        // The true flag recalculates the compound's bounds, which the body's
                        // broadphase box is then taken from. Centre of mass and inertia stay as
                        // they were.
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
            // Only marked here: a rebuild alters the lists of parts and followers and has to run
            // in SyncStructure's order.
            p.dirty = true;
            structureDirty_ = true;
        }
    }
    for (auto& j : joints_)
        if (j->joint->connectedBody.key() != j->connectedKey) {
            j->dirty = true;
            structureDirty_ = true;
        }
    // Switching between kinematic and dynamic changes flags, group and mask, so the body goes
    // through RebuildCompound.
    for (auto& b : bodies_)
        if (b->inWorld && b->rb->isKinematic != b->kinematic) {
            b->compoundDirty = true;
            structureDirty_ = true;
        }
    SyncStructure();
}

namespace {
// Identifies a chain of parents: re-parenting anything between a collider and the root changes it.
uint64_t ChainKey(const Transform* t) {
    uint64_t h = 1469598103934665603ull;
    // Multiplying after each address makes the order of the parents count, not just which ones
    // they are.
    for (; t; t = t->parent()) h = (h ^ reinterpret_cast<uintptr_t>(t)) * 1099511628211ull;
    return h;
}
}  // namespace

// Keeps the answer of WantedBody for as long as the chain of parents stays the same, so a moving
// collider does not search for its body each step.
BodyProxy* WorldImpl::BodyFor(ColliderProxy& p) {
    const uint64_t chain = ChainKey(p.collider->transform());
    if (!p.wantedKnown || p.wantedChain != chain) {
        p.wantedBody = p.WantedBody();
        p.wantedKnown = true;
        p.wantedChain = chain;
    }
    return p.wantedBody;
}

// Places the controller's object at once instead of at the next SyncTransforms, and records the
// pose version so that the move is not repeated there.
void WorldImpl::ControllerMoved(ColliderProxy& p) {
    if (!p.object) return;
    btTransform w = PoseFromTransform(p);
    p.object->setWorldTransform(w);
    p.object->setInterpolationWorldTransform(w);
    world_->updateSingleAabb(p.object.get());
    p.poseVersion = p.collider->transform()->poseVersion();
}

}  // namespace ls::physics_detail
