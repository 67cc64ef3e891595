/*
 * Declares the component that holds a walker's animation and navigation references and the
 * settings for its run.
 */
#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/nav/NavMeshAgent.h"

namespace ls {

// Forward declarations are enough for the Ref fields; the .cpp includes both full types before
// using their members.
class NavControllerKit;
class PatrolBehavior;

// Switches a walker to running once the player has fired the first shot.
class CivilianControllerKit : public Behaviour {
public:
    Ref<Animator> animator;
    // Written to the animator's `speed`, in Start when isRun is set and again after the first
    // shot.
    float AnimSpeed = 2;
    Ref<NavMeshAgent> agent;
    Ref<NavControllerKit> navControllerKit;
    Ref<PatrolBehavior> patrolBehavior;
    // Read only in Start, where it applies AnimSpeed without waiting for a shot; it does not set
    // the animator's "IsRun" flag.
    bool isRun = false;

    void Start() override;
    void Update() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("animator", &CivilianControllerKit::animator);
        b.Field("AnimSpeed", &CivilianControllerKit::AnimSpeed);
        b.Field("agent", &CivilianControllerKit::agent);
        b.Field("navControllerKit", &CivilianControllerKit::navControllerKit);
        b.Field("patrolBehavior", &CivilianControllerKit::patrolBehavior);
        b.Field("isRun", &CivilianControllerKit::isRun);
    }
};

}  // namespace ls
