/*
 * Keeps a walker's path, pace and waiting times beside the index and timer of its cycle. The path
 * is read afresh on every step, so it can be handed over after the walker is made. An empty path
 * leaves the walker standing where it is.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "game/creatures/PatrolState.h"

namespace ls {

// A walker stepping from point to point of `walkPoints`, waiting a random time at each.
class PatrolBehavior : public Behaviour {
public:
    // Optional, and not looked up here: without it the run flag is simply not set.
    Ref<Animator> animator;
    // A null entry counts as the walker's own position, so it is reached at once and followed by
    // the usual wait.
    std::vector<Ref<Transform>> walkPoints;
    // Units per second, as each step is scaled by the frame time.
    float patrolWalkSpeed = 1;
    std::vector<std::shared_ptr<AnimationClip>> patrolWalkAnimationList;
    // Seconds; each arrival draws a new wait between this and the maximum.
    float delayAtPatrolPointMin = 2;
    float delayAtPatrolPointMax = 5;
    // The cycle's state starts afresh whenever the walker is enabled, so a scene cannot set it.
    PatrolBehaviorState patrolBehaviorState = PatrolBehaviorState::WaitingForNextMove;
    // -1 means no point chosen yet, so that the first increment gives 0.
    int patrolPointIndex = -1;
    float timeToWaitBeforeNextMove = -1;
    bool isRunnign = false;
    // Disables the walker after the last point instead of going round again.
    bool stopOnLastPoint = false;
    Ref<Animation> animation;

    void OnEnable() override;
    void Update() override;

    Vector3 GetCurrentDestination() const;
    void ChooseNextDestination();
    void UpdateMovingToNextPatrolPoint();
    void UpdateWaitingForNextMove();

    template <class B>
    static void Describe(B& b) {
        b.Field("animator", &PatrolBehavior::animator);
        b.Field("walkPoints", &PatrolBehavior::walkPoints);
        b.Field("patrolWalkSpeed", &PatrolBehavior::patrolWalkSpeed);
        b.Field("patrolWalkAnimationList", &PatrolBehavior::patrolWalkAnimationList);
        b.Field("delayAtPatrolPointMin", &PatrolBehavior::delayAtPatrolPointMin);
        b.Field("delayAtPatrolPointMax", &PatrolBehavior::delayAtPatrolPointMax);
        b.Field("isRunnign", &PatrolBehavior::isRunnign);
        b.Field("stopOnLastPoint", &PatrolBehavior::stopOnLastPoint);
        b.Field("animation", &PatrolBehavior::animation);
        b.Method("ChooseNextDestination", &PatrolBehavior::ChooseNextDestination);
    }

private:
    void SetRun(bool run);
};

}  // namespace ls
