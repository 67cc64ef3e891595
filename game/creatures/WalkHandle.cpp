/*
 * Drives a two-state patrol, one step per Update. In the moving state the walker steps towards the
 * current point until it is near, then rolls a waiting time; in the waiting state the timer runs
 * down, the index moves on and walking resumes. Setting enemy hands the body to the Rigidbody and
 * disables the component.
 */
#include "game/creatures/WalkHandle.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/state/GlobalKit.h"

namespace ls {

void WalkHandle::UseGravity() {
    if (auto* rb = GetComponent<Rigidbody>()) rb->useGravity = true;
}

void WalkHandle::Update() {
    if (enemy) {
        if (auto* rb = GetComponent<Rigidbody>()) {
            rb->useGravity = true;
            rb->isKinematic = false;
        }
        setEnabled(false);
    }
    // The action camera holds back walking only: a waiting timer still runs down meanwhile.
    if (patrolBehaviorState == PatrolBehaviorState::MovingToNextPatrolPoint) {
        if (!GlobalKit::isActionCam) UpdateMovingToNextPatrolPoint();
    } else {
        UpdateWaitingForNextMove();
    }
}

Vector3 WalkHandle::GetCurrentDestination() const {
    // A bad index or an empty slot yields the walker's own position, so the distance is 0, the
    // point counts as reached and the patrol moves on after the usual wait.
    if (patrolPointIndex < 0 || patrolPointIndex >= static_cast<int>(patrolPoints.size()))
        return transform()->position();
    Transform* p = patrolPoints[patrolPointIndex].get();
    return p ? p->position() : transform()->position();
}

void WalkHandle::UpdateMovingToNextPatrolPoint() {
    if (patrolPoints.empty()) return;  // no path: it stands
    const Vector3 destination = GetCurrentDestination();
    const Vector3 to = destination - transform()->position();
    const float step = patrolWalkSpeed * Time::deltaTime;
    if (isFarword) {
        FaceAlong(*transform(), to);
        transform()->Translate(Vector3::forward() * step, true);
    } else {
        // Facing away and stepping back still closes in on the point, tail first.
        FaceAlong(*transform(), -to);
        transform()->Translate(Vector3::back() * step, true);
    }
    if (Vector3::Distance(transform()->position(), destination) < 5) {
        patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
        timeToWaitBeforeNextMove = Random::Range(delayAtPatrolPointMin, delayAtPatrolPointMax);
    }
}

void WalkHandle::UpdateWaitingForNextMove() {
    timeToWaitBeforeNextMove -= Time::deltaTime;
    if (timeToWaitBeforeNextMove >= 0) return;
    ChooseNextDestination();
    patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
}

void WalkHandle::ChooseNextDestination() {
    ++patrolPointIndex;
    // With three points the index runs 0, 1, 2, 0.
    if (patrolPointIndex >= static_cast<int>(patrolPoints.size())) patrolPointIndex = 0;
}

LS_COMPONENT(WalkHandle);

}  // namespace ls
