#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

LS_COMPONENT(NavMeshAgent);

namespace {
Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NonNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

constexpr float kMinSize = 0.01f;
// Game code moving the object by less than this slides the agent over the mesh and keeps its path;
// farther is a jump to a new place.
constexpr float kNudge = 1.0f;
}  // namespace

NavMeshAgent::~NavMeshAgent() {
    if (nav_) nav_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    if (auto* n = NavigationWorld::Get()) n->Register(this);
}

void NavMeshAgent::OnDisable() {
    if (nav_) nav_->Unregister(this);
    hasDestination_ = false;
    pathReady_ = false;
    remaining_ = 0;
}

dtCrowdAgent* NavMeshAgent::crowdAgent() const {
    if (!nav_ || crowdIndex_ < 0 || !nav_->crowd()) return nullptr;
    dtCrowdAgent* ag = nav_->crowd()->getEditableAgent(crowdIndex_);
    return ag && ag->active ? ag : nullptr;
}

void NavMeshAgent::FillParams(dtCrowdAgentParams& p) {
    float r = radius, h = height;
    const bool badRadius = !(std::isfinite(r) && r >= 0), badHeight = !(std::isfinite(h) && h >= 0);
    if ((badRadius || badHeight) && !warnedSize_) {
        Debug::LogError(gameObject()->name() + ": NavMeshAgent " + (badRadius ? "radius" : "height") +
                        " must be a positive length; using " + std::to_string(kMinSize));
        warnedSize_ = true;
    }
    r = badRadius ? kMinSize : std::max(r, kMinSize);
    h = badHeight ? kMinSize : std::max(h, kMinSize);
    p = dtCrowdAgentParams{};
    p.radius = r;
    p.height = h;
    p.maxAcceleration = NonNegative(acceleration);
    p.maxSpeed = NonNegative(speed);
    // Neighbours and walls are looked for in proportion to the agent's size, never in a vanishing range.
    const float reach = std::max(r, 0.2f);
    p.collisionQueryRange = reach * 12.0f;
    p.pathOptimizationRange = reach * 30.0f;
    // No separation: it pushes agents apart across the whole query range, so an agent near its goal
    // settles short of it, balanced against an idle neighbour metres away. Avoidance steers around
    // agents, and the crowd's collision pass keeps them from overlapping.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    const int quality = std::clamp(static_cast<int>(obstacleAvoidanceType), 0, 4);
    if (quality > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::max(quality - 1, 0));
    p.queryFilterType = 0;
    p.userData = this;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!nav_ || !target.isFinite()) return false;
    FollowTransform();  // a move made by game code this frame counts
    dtCrowdAgent* ag = crowdAgent();
    if (!ag) return false;
    if (hasDestination_ && (target - requested_).sqrMagnitude() < 1e-8f) return true;
    Vector3 on;
    unsigned ref = 0;
    if (!nav_->Nearest(target, NavigationWorld::kDestinationReach, on, ref)) return false;
    requested_ = target;
    // A target followed every frame moves a little at a time: slide the end of the computed path along
    // the mesh instead of planning anew, when nothing lies in between.
    if (hasDestination_ && pathReady_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial &&
        (on - target_).sqrMagnitude() < kNudge * kNudge) {
        const dtQueryFilter* filter = nav_->crowd()->getFilter(ag->params.queryFilterType);
        if (ag->corridor.moveTargetPosition(&on.x, nav_->query(), filter) &&
            dtVdistSqr(ag->corridor.getTarget(), &on.x) < 1e-4f) {
            ag->targetRef = ag->corridor.getLastPoly();
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            target_ = on;
            targetRef_ = ag->targetRef;
            return true;
        }
    }
    target_ = on;
    targetRef_ = ref;
    hasDestination_ = true;
    RequestTarget(false);
    return true;
}

void NavMeshAgent::RequestTarget(bool resnap) {
    if (!crowdAgent()) return;
    if (resnap && !nav_->Nearest(requested_, NavigationWorld::kDestinationReach, target_, targetRef_)) {
        ResetPath();
        return;
    }
    nav_->crowd()->requestMoveTarget(crowdIndex_, targetRef_, &target_.x);
}

Vector3 NavMeshAgent::destination() const {
    return hasDestination_ ? target_ : transform()->position();
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    pathReady_ = false;
    remaining_ = 0;
    if (crowdAgent()) nav_->crowd()->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!nav_ || !position.isFinite()) return false;
    Vector3 on;
    unsigned ref = 0;
    if (!nav_->Nearest(position, std::max(2.0f, height), on, ref)) return false;
    ResetPath();
    nav_->Remove(this);
    transform()->setPosition(on);
    nav_->Place(this);
    return crowdIndex_ >= 0;
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = crowdAgent();
    return ag ? V(ag->vel) : Vector3::zero();
}

void NavMeshAgent::setVelocity(const Vector3& v) {
    if (dtCrowdAgent* ag = crowdAgent(); ag && v.isFinite()) dtVcopy(ag->vel, &v.x);
}

Vector3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = crowdAgent();
    return ag ? V(ag->nvel) : Vector3::zero();
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0;
    return pathReady_ ? remaining_ : Mathf::Infinity;
}

bool NavMeshAgent::hasPath() const {
    return hasDestination_ && pathReady_;
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = crowdAgent();
    return hasDestination_ && ag && Pending(ag->targetState);
}

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = crowdAgent();
    return ag && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

Vector3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = crowdAgent();
    return ag ? V(ag->npos) : transform()->position();
}

void NavMeshAgent::FollowTransform() {
    if (!nav_) return;
    const Vector3 now = transform()->position();
    const float moved = (now - written_).sqrMagnitude();
    if (moved < 1e-6f) return;
    dtCrowdAgent* ag = crowdAgent();
    if (ag && moved < kNudge * kNudge) {
        const dtQueryFilter* filter = nav_->crowd()->getFilter(ag->params.queryFilterType);
        if (ag->corridor.movePosition(&now.x, nav_->query(), filter)) {
            dtVcopy(ag->npos, ag->corridor.getPos());
            written_ = now;
            return;
        }
    }
    nav_->Remove(this);
    nav_->Place(this);
    if (hasDestination_) RequestTarget(true);
}

void NavMeshAgent::BeforeStep() {
    FollowTransform();
    if (!crowdAgent()) return;
    dtCrowdAgentParams p;
    FillParams(p);
    if (isStopped) {
        p.maxSpeed = 0;
    } else if (hasDestination_ && pathReady_) {
        // Braking from speed v at deceleration a takes v^2 / 2a: cap the speed so the agent can still stop
        // at the stopping distance.
        const float left = remaining_ - NonNegative(stoppingDistance);
        if (left <= 0)
            p.maxSpeed = 0;
        else if (autoBraking)
            p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2.0f * p.maxAcceleration * left));
    }
    // Avoidance samples velocities up to the maximum speed; a halted agent only keeps its distance.
    if (p.maxSpeed <= 0) p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    nav_->crowd()->updateAgentParameters(crowdIndex_, &p);
}

void NavMeshAgent::AfterStep(float dt) {
    const dtCrowdAgent* ag = crowdAgent();
    if (!ag) return;
    if (hasDestination_) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) pathReady_ = true;
        // Path length over the corners ahead, then straight on to the corridor's end (a lower bound when
        // the end lies beyond the corners looked at).
        Vector3 p = V(ag->npos);
        float d = 0;
        for (int i = 0; i < ag->ncorners; ++i) {
            const Vector3 c = V(&ag->cornerVerts[3 * i]);
            d += Vector3::Distance(p, c);
            p = c;
        }
        if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
            d += Vector3::Distance(p, V(ag->corridor.getTarget()));
        remaining_ = d;
    }

    Transform* t = transform();
    const Vector3 pos = V(ag->npos);
    if ((pos - written_).sqrMagnitude() > 0) {
        t->setPosition(pos);
        written_ = t->position();
    }
    if (updateRotation) {
        const Vector3 flat(ag->vel[0], 0, ag->vel[2]);
        if (flat.sqrMagnitude() > 1e-4f) {
            const Quaternion want = Quaternion::LookRotation(flat.normalized());
            t->setRotation(Quaternion::RotateTowards(t->rotation(), want, NonNegative(angularSpeed) * dt));
        }
    }
}

}  // namespace ls
