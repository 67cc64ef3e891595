#include "engine/physics/CharacterController.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

using namespace physics_detail;

namespace {
constexpr int kMaxHits = 16;
constexpr int kSlideIterations = 4;
enum class PassKind { Up, Side, Down };
}  // namespace

// One attempt at a move: the up, side and down passes from a start centre, sweeping the capsule.
struct CharacterController::Pass {
    WorldImpl* world;
    const btConvexShape* shape;
    const btCollisionObject* self;
    int layer;
    float skin;
    float cosLimit;
    float stepTop;  // side contacts above this height are walls, however they slope
    Vector3 moveDirection;
    Vector3 pos;
    int flags = 0;
    bool landedSteep = false;
    // Came down on something above the step height: an edge the rounded bottom rode over.
    bool landedHigh = false;
    bool landed = false;  // the down pass met something
    float travelled = 0;
    ControllerColliderHit hits[kMaxHits];
    PassKind hitKinds[kMaxHits];
    int hitCount = 0;

    // One contact per collider and pass: a floor and a wall of the same mesh or terrain meet the capsule
    // in different passes and are both reported.
    void Record(const SweepHit& h, PassKind kind) {
        Collider* c = h.proxy->collider;
        for (int i = 0; i < hitCount; ++i)
            if (hits[i].collider == c && hitKinds[i] == kind) return;
        if (hitCount == kMaxHits) return;
        hitKinds[hitCount] = kind;
        ControllerColliderHit& out = hits[hitCount++];
        out.collider = c;
        out.rigidbody = h.proxy->body ? h.proxy->body->rb : nullptr;
        out.gameObject = c->gameObject();
        out.transform = c->transform();
        out.point = h.point;
        out.normal = h.normal;
        out.moveDirection = moveDirection;
        out.moveLength = travelled;
    }

    // The rounded bottom meets an edge (the top of a step) with a slanted normal though the surface past
    // the edge is flat: judge by the surface just beyond the contact, away from the capsule's axis.
    bool Walkable(const SweepHit& h) const {
        if (h.normal.y >= cosLimit - 1e-4f) return true;
        if (h.normal.y <= 0) return false;
        Vector3 away(h.point.x - pos.x, 0, h.point.z - pos.z);
        away = away.normalized() * 0.02f;
        RaycastHit under;
        if (!world->Raycast(h.point + away + Vector3(0, 0.05f, 0), Vector3::down(), 0.1f, ~0, false, &under))
            return false;
        return under.normal.y >= cosLimit - 1e-4f;
    }

    // Sweeps along `motion`, stopping `skin` short of what it meets and sliding along it.
    void Slide(const Vector3& motion, PassKind kind) {
        Vector3 remaining = motion;
        const Vector3 first = motion.normalized();
        for (int i = 0; i < kSlideIterations; ++i) {
            const float len = remaining.magnitude();
            if (len < 1e-5f) return;
            const Vector3 dir = remaining / len;
            SweepHit hit;
            const btTransform from(btQuaternion::getIdentity(), ToBt(pos));
            const btTransform to(btQuaternion::getIdentity(), ToBt(pos + dir * (len + 2.0f * skin)));
            bool got = world->SweepConvex(shape, from, to, self, layer, hit);
            if (!got) {
                pos += remaining;
                travelled += len;
                return;
            }
            // Stop so the gap along the surface normal is the skin width.
            const float along = std::fmax(-Vector3::Dot(dir, hit.normal), 0.5f);
            const float travel = Mathf::Clamp(hit.fraction * (len + 2.0f * skin) - skin / along, 0.0f, len);
            if (travel >= len - 1e-6f) {
                // Reaches its goal with the gap kept: the surface lies beyond it.
                pos += remaining;
                travelled += len;
                return;
            }
            pos += dir * travel;
            travelled += travel;
            Record(hit, kind);
            Vector3 n = hit.normal;
            bool walkable = Walkable(hit);
            if (kind == PassKind::Up) {
                flags |= CollisionFlags::Above;
                return;
            }
            if (kind == PassKind::Down) {
                flags |= CollisionFlags::Below;
                landed = true;
                if (hit.point.y > stepTop) landedHigh = true;
                if (walkable) return;  // standing: no sliding down a slope it may stand on
                landedSteep = true;
            } else {
                walkable = walkable && hit.point.y <= stepTop;
                flags |= walkable ? CollisionFlags::Below : CollisionFlags::Sides;
                if (!walkable) {
                    // Too steep to climb: slide as along a wall.
                    n.y = 0;
                    if (n.sqrMagnitude() < 1e-8f) return;
                    n = n.normalized();
                }
            }
            remaining = dir * (len - travel);
            remaining -= n * Vector3::Dot(remaining, n);
            if (Vector3::Dot(remaining, first) <= 1e-6f) return;  // would turn back: a corner
        }
    }
};

Vector3 CharacterController::worldCenter() const {
    Transform* t = transform();
    return t->position() + t->rotation() * Vector3::Scale(center, t->lossyScale());
}

float CharacterController::worldRadius() const {
    Vector3 s = transform()->lossyScale();
    return std::fabs(radius) * std::fmax(std::fabs(s.x), std::fabs(s.z));
}

float CharacterController::worldHeight() const {
    return std::fmax(std::fabs(height * transform()->lossyScale().y), 2.0f * worldRadius());
}

void CharacterController::AppendWorldTriangles(std::vector<Vector3>& vertices,
                                               std::vector<int>& indices) const {
    Vector3 c = worldCenter();
    float r = worldRadius(), half = worldHeight() * 0.5f - r;
    AppendCapsule(vertices, indices, c - Vector3(0, half, 0), c + Vector3(0, half, 0), r);
}

Bounds CharacterController::WorldBounds() const {
    float r = worldRadius();
    return Bounds(worldCenter(), Vector3(2 * r, worldHeight(), 2 * r));
}

bool CharacterController::BuildShape(ShapeBuild& out, const Vector3& scale) const {
    if (!Finite(center) || !Finite(radius) || !Finite(height)) {
        Debug::LogError(Label() +
                        ": center, radius or height is not a number; the controller does not collide");
        return false;
    }
    float rad, hgt;
    UsableCapsule(Label(), radius, height, rad, hgt);
    float r = std::fmax(rad * std::fmax(std::fabs(scale.x), std::fabs(scale.z)), 1e-4f);
    float h = std::fmax(hgt * std::fabs(scale.y), 2.0f * r);
    out.shape = std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
    out.offset = Vector3::Scale(center, scale);
    out.volume = 3.14159265f * r * r * (h - 2.0f * r + 4.0f / 3.0f * r);
    return true;
}

int CharacterController::Move(const Vector3& motion) {
    WorldImpl* w = WorldImpl::current;
    if (!w || !isActiveAndEnabled()) return CollisionFlags::None;
    if (!Finite(motion)) {
        Debug::LogError(Label() + ": Move displacement is not a number; ignored");
        return flags_;
    }
    w->SyncStructure();
    Transform* t = transform();
    const float dt = Time::deltaTime;
    const Vector3 startPos = t->position();
    ColliderProxy* p = physicsProxy();
    if (!p || !p->hasShape || !p->object) {
        t->setPosition(startPos + motion);
        velocity_ = dt > 0 ? motion / dt : Vector3::zero();
        return flags_ = CollisionFlags::None;
    }
    if (p->poseVersion != t->poseVersion())
        w->ControllerMoved(*p);  // placed by game code since its last move
    if (motion.magnitude() < std::fmax(minMoveDistance, 0.0f)) {
        velocity_ = Vector3::zero();
        return flags_;
    }
    const Vector3 c0 = FromBt(p->object->getWorldTransform().getOrigin());
    Pass pass = Sweep(*w, *p, c0, motion);
    PushOut(*w, *p, pass);

    const Vector3 newPos = startPos + (pass.pos - c0);
    t->setPosition(newPos);
    w->ControllerMoved(*p);
    velocity_ = dt > 0 ? (newPos - startPos) / dt : Vector3::zero();
    flags_ = pass.flags;
    ReportHits(pass);
    return flags_;
}

CharacterController::Pass CharacterController::MakePass(WorldImpl& w, ColliderProxy& p, const Vector3& c0,
                                                        const Vector3& motion) const {
    const float r = worldRadius();
    return Pass{&w,
                static_cast<const btConvexShape*>(p.build.shape.get()),
                p.object.get(),
                gameObject()->layer(),
                Mathf::Clamp(std::isfinite(skinWidth) ? skinWidth : 0.08f, 1e-4f, 0.5f * r),
                std::cos(SlopeLimit() * Mathf::Deg2Rad),
                c0.y - 0.5f * worldHeight() + StepHeight() + 1e-3f,
                motion.normalized(),
                c0};
}

float CharacterController::StepHeight() const {
    return Mathf::Clamp(std::isfinite(stepOffset) ? stepOffset : 0.0f, 0.0f, worldHeight());
}

float CharacterController::SlopeLimit() const {
    return Mathf::Clamp(std::isfinite(slopeLimit) ? slopeLimit : 45.0f, 0.0f, 90.0f);
}

// The up, side and down passes from the start centre; a step that ends on ground too steep to stand on,
// or higher than the step offset, is not taken and the move is tried again without stepping.
CharacterController::Pass CharacterController::Sweep(WorldImpl& w, ColliderProxy& p, const Vector3& c0,
                                                     const Vector3& motion) const {
    const float step = StepHeight();
    const Vector3 lateral(motion.x, 0, motion.z);
    auto attempt = [&](float stepUp, Pass& pass) {
        const float up = std::fmax(motion.y, 0.0f) + stepUp;
        float climbed = 0;
        if (up > 0) {
            const float y0 = pass.pos.y;
            pass.Slide({0, up, 0}, PassKind::Up);
            climbed = std::fmin(stepUp, pass.pos.y - y0);
            if (motion.y <= 0)
                pass.flags &= ~CollisionFlags::Above;  // only a real upward move hits a ceiling
        }
        if (lateral.sqrMagnitude() > 1e-12f) pass.Slide(lateral, PassKind::Side);
        const float drop = std::fmax(-motion.y, 0.0f) + climbed;
        // Walking on, it reaches down a step's height further so it follows ramps and stairs down instead
        // of stepping off into the air; with nothing under it there, it moves by `drop` only.
        const float snap = stepUp > 0 && motion.y <= 0 ? stepUp : 0.0f;
        if (drop + snap > 0) {
            const Vector3 before = pass.pos;
            pass.Slide({0, -(drop + snap), 0}, PassKind::Down);
            if (snap > 0 && !pass.landed) pass.pos = before - Vector3(0, drop, 0);
        }
    };
    const bool stepping = step > 0 && isGrounded() && lateral.sqrMagnitude() > 1e-12f;
    Pass pass = MakePass(w, p, c0, motion);
    attempt(stepping ? step : 0.0f, pass);
    if (stepping && (pass.landedSteep || pass.landedHigh)) {
        pass = MakePass(w, p, c0, motion);
        attempt(0.0f, pass);
    }
    return pass;
}

// Pushes the capsule out of anything it ended up inside (bodies that moved into it, a spawn in a wall).
void CharacterController::PushOut(WorldImpl& w, ColliderProxy& p, Pass& pass) const {
    btCollisionObject* self = p.object.get();
    const float cosLimit = std::cos(SlopeLimit() * Mathf::Deg2Rad);
    for (int i = 0; i < 4; ++i) {
        self->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pass.pos)));
        PenetrationHit pens[8];
        int n = w.Penetrations(self, gameObject()->layer(), pens, 8);
        if (n == 0) break;
        int deepest = 0;
        for (int k = 1; k < n; ++k)
            if (pens[k].depth > pens[deepest].depth) deepest = k;
        pass.pos += pens[deepest].normal * (pens[deepest].depth + 1e-4f);
        if (pens[deepest].normal.y >= cosLimit) pass.flags |= CollisionFlags::Below;
    }
}

void CharacterController::ReportHits(Pass& pass) {
    for (int i = 0; i < pass.hitCount; ++i) {
        ControllerColliderHit& hit = pass.hits[i];
        hit.controller = this;
        const auto& comps = gameObject()->components();
        for (size_t k = 0; k < comps.size(); ++k) {
            Component* c = comps[k].get();
            if (!c->type().isBehaviour || !c->type().Has(Hook::OnControllerColliderHit)) continue;
            auto* b = static_cast<Behaviour*>(c);
            if (b->isActiveAndEnabled() && !b->isPendingDestroy()) b->OnControllerColliderHit(hit);
        }
    }
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    if (!Finite(speed)) {
        Debug::LogError(Label() + ": SimpleMove speed is not a number; ignored");
        return isGrounded();
    }
    const float dt = Time::deltaTime;
    if (isGrounded()) fallSpeed_ = 0;
    fallSpeed_ += Physics::gravity().y * dt;
    Move({speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    if (isGrounded()) fallSpeed_ = 0;
    return isGrounded();
}

LS_COMPONENT(CharacterController);

}  // namespace ls
