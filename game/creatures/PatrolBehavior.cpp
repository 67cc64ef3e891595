/*
 * Alternates between two states, one handler each per Update. Waiting counts a timer down and then
 * picks the next point; moving turns, steps and, on arrival, draws a new wait. Enabling resets the
 * cycle, so a walker that is switched off and on again starts from the first point.
 */
#include "game/creatures/PatrolBehavior.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void PatrolBehavior::OnEnable() {
    animation = GetComponent<Animation>();
    patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
    patrolPointIndex = -1;
    timeToWaitBeforeNextMove = -1;  // leaves for point 0 at once
}

void PatrolBehavior::SetRun(bool run) {
    if (Animator* a = animator.get()) a->SetBool("IsRun", run);
}

void PatrolBehavior::Update() {
    if (patrolBehaviorState == PatrolBehaviorState::MovingToNextPatrolPoint)
        UpdateMovingToNextPatrolPoint();
    else
        UpdateWaitingForNextMove();
}

Vector3 PatrolBehavior::GetCurrentDestination() const {
    // Covers the index of -1 before the first choice and a path that has become shorter.
    if (patrolPointIndex < 0 || patrolPointIndex >= static_cast<int>(walkPoints.size()))
        return transform()->position();
    Transform* p = walkPoints[patrolPointIndex].get();
    return p ? p->position() : transform()->position();
}

void PatrolBehavior::UpdateMovingToNextPatrolPoint() {
    if (walkPoints.empty()) return;  // no path: it stands
    const Vector3 destination = GetCurrentDestination();
    FaceAlong(*transform(), destination - transform()->position());
    // The step follows the facing axis, so the turn has to come first.
    transform()->Translate(Vector3::forward() * patrolWalkSpeed * Time::deltaTime, true);
    // Height counts in this distance, so a point must lie within 1 unit of the walker's origin in
    // all three axes.
    if (Vector3::Distance(transform()->position(), destination) < 1) {
        patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
        timeToWaitBeforeNextMove = Random::Range(delayAtPatrolPointMin, delayAtPatrolPointMax);
        SetRun(false);
    }
}

void PatrolBehavior::UpdateWaitingForNextMove() {
    timeToWaitBeforeNextMove -= Time::deltaTime;
    if (timeToWaitBeforeNextMove > 0) return;
    // Set before the choice, because ChooseNextDestination may put it back to waiting.
    patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    ChooseNextDestination();
}

void PatrolBehavior::ChooseNextDestination() {
    ++patrolPointIndex;
    if (patrolPointIndex < static_cast<int>(walkPoints.size())) return;
    // With three points the index goes 0, 1, 2 and back to 0.
    patrolPointIndex = 0;
    if (stopOnLastPoint) {
        SetRun(false);
        patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
        // Reached only after the wait at the last point is over.
        setEnabled(false);
    }
}

LS_COMPONENT(PatrolBehavior);

}  // namespace ls
