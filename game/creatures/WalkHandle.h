/*
 * Declares the patrol's settings together with its running state, both registered in Describe by
 * name, so state, index and timer can be set from outside as well as the path and speed.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/creatures/PatrolState.h"

namespace ls {

// A walker stepping from point to point of `patrolPoints` forever, waiting a random time at each; once
// `enemy` is set it drops out of its patrol and falls under physics.
class WalkHandle : public Behaviour {
public:
    using PatrolBehaviorState = ls::PatrolBehaviorState;

    std::vector<Ref<Transform>> patrolPoints;
    float patrolWalkSpeed = 2;
    float delayAtPatrolPointMin = 2;
    // Upper end of the random wait, rolled anew on each arrival.
    float delayAtPatrolPointMax = 5;
    PatrolBehaviorState patrolBehaviorState = PatrolBehaviorState::MovingToNextPatrolPoint;
    // Point being walked to, or the one just reached while waiting; it advances when the wait
    // ends.
    int patrolPointIndex = 0;
    // Seconds left. Below zero the wait is over, so a walker set to start in the waiting state
    // leaves it on its first Update.
    float timeToWaitBeforeNextMove = -1;
    Ref<GameObject> enemy;
    // False makes the walker travel backwards, its back to the point.
    bool isFarword = true;

    void Update() override;

    Vector3 GetCurrentDestination() const;
    void ChooseNextDestination();
    void UpdateMovingToNextPatrolPoint();
    void UpdateWaitingForNextMove();
    void UseGravity();

    template <class B>
    static void Describe(B& b) {
        b.Field("patrolPoints", &WalkHandle::patrolPoints);
        b.Field("patrolWalkSpeed", &WalkHandle::patrolWalkSpeed);
        b.Field("delayAtPatrolPointMin", &WalkHandle::delayAtPatrolPointMin);
        b.Field("delayAtPatrolPointMax", &WalkHandle::delayAtPatrolPointMax);
        b.Field("patrolBehaviorState", &WalkHandle::patrolBehaviorState);
        b.Field("patrolPointIndex", &WalkHandle::patrolPointIndex);
        b.Field("timeToWaitBeforeNextMove", &WalkHandle::timeToWaitBeforeNextMove);
        b.Field("enemy", &WalkHandle::enemy);
        b.Field("isFarword", &WalkHandle::isFarword);
        b.Method("ChooseNextDestination", &WalkHandle::ChooseNextDestination);
        b.Method("UseGravity", &WalkHandle::UseGravity);
    }
};

}  // namespace ls
