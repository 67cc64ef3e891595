/*
 * Combines a creature's tuning values, live state and component references in one class. Separate
 * flags rather than one enum hold its mode, so several can be true together and SetTarget has to
 * change them as a group. Describe registers the public fields and some argument-free methods by
 * string name, while the freeze bookkeeping and the search buffer stay private.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

namespace ls {

class Collider;

// A ground creature on the navigation mesh: idles or walks its waypoints until it finds a target (the
// player, a civilian or a vehicle), is hit or is alerted; then an attacker chases and bites, a runner flees
// to its flee point. Hits make it flinch for a second; the kill-shot camera freezes it.
class EnemyAI : public Behaviour {
public:
    Ref<GameObject> mainModel;
    Ref<Animator> animator;  // mainModel's
    Ref<GameObject> redArrow;
    bool isWalk = false;
    // Set by SetTarget; without it Update runs neither the attacker's nor the runner's step.
    bool isRun = false;
    bool isIdle = false;
    bool isAttacking = false;
    // While set, attack() only starts the animation, and the damage waits for
    // AttackAfterSlowMotion.
    bool slowmotion = false;
    // Cleared as an attack begins, so that Update does not start another one in the next frame.
    bool canattack = true;
    bool flinching = false;
    bool attacker = true;
    // Start overwrites this with the opposite of attacker, and reaching the flee point clears it.
    bool runner = false;
    bool alarmPlayer = true;
    bool ignorePlayer = false;
    float walkSpeed = 3.5f;
    float runSpeed = 8;
    // Refreshed by Update only while there is a target and no flinch.
    float dist = 0;
    float detectRange = 20;
    float attackDistance = 10;
    float attackDelay = 2;
    int attackDamage = 10;
    // The current target, which can also be a civilian or a vehicle.
    Ref<GameObject> player;
    // The parent whose children are the patrol points, taken in child order; emptied when a
    // one-way walk ends.
    Ref<Transform> wayPoint;
    Ref<Transform> fleePoint;
    bool wayPointLoop = true;
    int wayPoints = 0;
    // Index of the child to walk to next, one past the one being approached.
    int wayPointCount = 0;
    bool isInitialized = false;
    Ref<Transform> wayPointTarget;
    Ref<Rigidbody> rb;
    // The Time::time after which the next search may run; each search moves it on by one second.
    float next = 1;
    std::shared_ptr<AudioClip> attackSound;
    Ref<NavMeshAgent> agent;

    void Start() override;
    void Update() override;

    void Initialize();
    void Flinch(Vector3 hitForce, GameObject* hitObject);
    void SearchForPlayer();
    void BoostDetectRange() { detectRange += 1000; }
    void Alert(GameObject* target);
    void SetTarget(GameObject* target);
    void SetWayPointTarget();
    // Holds the creature still, remembering what it changes; UnFreeze puts back exactly that.
    void Freeze();
    void UnFreeze();
    bool frozen() const { return frozen_; }
    void AttackAfterSlowMotion();
    Routine attack();
    Routine FlinchRoutine();

    template <class B>
    static void Describe(B& b) {
        b.Field("mainModel", &EnemyAI::mainModel);
        b.Field("animator", &EnemyAI::animator);
        b.Field("redArrow", &EnemyAI::redArrow);
        b.Field("isWalk", &EnemyAI::isWalk);
        b.Field("isRun", &EnemyAI::isRun);
        b.Field("isIdle", &EnemyAI::isIdle);
        b.Field("isAttacking", &EnemyAI::isAttacking);
        b.Field("slowmotion", &EnemyAI::slowmotion);
        b.Field("canattack", &EnemyAI::canattack);
        b.Field("flinching", &EnemyAI::flinching);
        b.Field("attacker", &EnemyAI::attacker);
        b.Field("runner", &EnemyAI::runner);
        b.Field("alarmPlayer", &EnemyAI::alarmPlayer);
        b.Field("ignorePlayer", &EnemyAI::ignorePlayer);
        b.Field("walkSpeed", &EnemyAI::walkSpeed);
        b.Field("runSpeed", &EnemyAI::runSpeed);
        b.Field("dist", &EnemyAI::dist);
        b.Field("detectRange", &EnemyAI::detectRange);
        b.Field("attackDistance", &EnemyAI::attackDistance);
        b.Field("attackDelay", &EnemyAI::attackDelay);
        b.Field("attackDamage", &EnemyAI::attackDamage);
        b.Field("player", &EnemyAI::player);
        b.Field("wayPoint", &EnemyAI::wayPoint);
        b.Field("fleePoint", &EnemyAI::fleePoint);
        b.Field("wayPointLoop", &EnemyAI::wayPointLoop);
        b.Field("wayPoints", &EnemyAI::wayPoints);
        b.Field("wayPointCount", &EnemyAI::wayPointCount);
        b.Field("isInitialized", &EnemyAI::isInitialized);
        b.Field("wayPointTarget", &EnemyAI::wayPointTarget);
        b.Field("rb", &EnemyAI::rb);
        b.Field("next", &EnemyAI::next);
        b.Field("attackSound", &EnemyAI::attackSound);
        b.Field("agent", &EnemyAI::agent);
        b.Method("SearchForPlayer", &EnemyAI::SearchForPlayer);
        b.Method("BoostDetectRange", &EnemyAI::BoostDetectRange);
        b.Method("SetWayPointTarget", &EnemyAI::SetWayPointTarget);
        b.Method("Freeze", &EnemyAI::Freeze);
        b.Method("UnFreeze", &EnemyAI::UnFreeze);
        b.Method("AttackAfterSlowMotion", &EnemyAI::AttackAfterSlowMotion);
    }

private:
    // Feeds the animator: 0 standing, 1 walking the waypoints, 2 chasing or fleeing, 3 the hit
    // reaction.
    void SetMovement(float value);
    void Bite();
    void StepAttacker();
    void StepRunner();
    struct FrozenState {
        bool kinematic = false, animatorEnabled = false, agentStopped = false, enabled = false;
    };
    // Meaningful only between Freeze and UnFreeze.
    FrozenState beforeFreeze_;
    bool frozen_ = false;
    bool warnedFlee_ = false;
    // Kept as a member so that searches can reuse its storage.
    std::vector<Collider*> overlap_;
};

}  // namespace ls
