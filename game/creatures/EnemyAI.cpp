/*
 * Runs a creature on a set of flags: idle or patrolling until SetTarget stores a target, then
 * chasing and biting, or fleeing. Update searches once a second while there is no target and
 * otherwise measures the distance and calls StepAttacker or StepRunner. A successful search, also
 * one set off by a hit, and an alert both end in SetTarget, which is where patrol settings give
 * way to chase settings. Coroutines time the bite and the flinch, while Freeze saves and suspends
 * the creature's state until UnFreeze.
 */
#include "game/creatures/EnemyAI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/GamePlayScene.h"

namespace ls {

void EnemyAI::Initialize() {
    if (GameObject* model = mainModel.get()) animator = model->GetComponent<Animator>();
    agent = GetComponent<NavMeshAgent>();
    rb = GetComponent<Rigidbody>();
    isInitialized = true;
}

void EnemyAI::Start() {
    // SetTarget may have done this already if a target came before Start.
    if (!isInitialized) Initialize();
    if (!agent) Debug::Log("EnemyAI on " + gameObject()->name() + ": no NavMeshAgent; it does not move");
    if (NavMeshAgent* a = agent.get()) {
        a->stoppingDistance = attackDistance;
        a->speed = runSpeed;
    }
    isIdle = true;
    runner = !attacker;
    if (Transform* w = wayPoint.get()) {
        if (NavMeshAgent* a = agent.get()) {
            // On patrol the agent has to reach each point, so the chase settings above are
            // replaced until SetTarget brings them back.
            a->stoppingDistance = 0;
            a->speed = walkSpeed;
        }
        wayPoints = w->childCount();
        SetWayPointTarget();
    }
    if (GamePlayScene* game = GamePlayScene::instance.get()) game->RegisterObserver(gameObject());
}

void EnemyAI::SetMovement(float value) {
    if (Animator* a = animator.get()) a->SetFloat("movementX", value);
}

void EnemyAI::SetWayPointTarget() {
    Transform* w = wayPoint.get();
    if (!w) return;
    // wayPointCount is the index of the next child: with 3 children it runs 0, 1, 2, and at 3 a
    // looping walk starts again from 0.
    if (wayPointCount >= wayPoints) {
        if (!wayPointLoop || wayPoints == 0) {
            // The end of a one-way walk, or a waypoint parent without children: stand still.
            wayPointTarget.reset();
            if (NavMeshAgent* a = agent.get()) a->isStopped = true;
            wayPoint.reset();
            if (Rigidbody* body = rb.get()) body->velocity = Vector3();
            SetMovement(0);
            return;
        }
        wayPointCount = 0;
    }
    Transform* t = w->GetChild(wayPointCount);
    wayPointTarget = t;
    if (NavMeshAgent* a = agent.get()) a->SetDestination(t->position());
    ++wayPointCount;
}

void EnemyAI::Update() {
    if (Time::time > next && !player) {
        SearchForPlayer();
        next = Time::time + 1;
    }
    // Placed after the search, so a flinching creature can still find a target but keeps its hit
    // reaction and takes no step.
    if (flinching) return;
    GameObject* target = player.get();
    if (target) dist = Vector3::Distance(transform()->position(), target->transform()->position());
    if (isIdle) {
        if (wayPoint) {
            SetMovement(1);
            if (Transform* wt = wayPointTarget.get();
                wt && Vector3::Distance(transform()->position(), wt->position()) < 4)
                SetWayPointTarget();
        } else {
            SetMovement(0);
        }
    }
    if (!target || !isRun) return;
    if (attacker) StepAttacker();
    if (runner) StepRunner();
}

// With the defaults (attackDistance 10, detectRange 20) a distance of 9 bites if canattack allows
// it, exactly 10 chases without the alarm, 15 chases and raises it, and 25 raises it but no longer
// renews the destination.
void EnemyAI::StepAttacker() {
    GameObject* target = player.get();
    if (dist < attackDistance && canattack) {
        SetMovement(0);
        StartCoroutine(attack());
        isAttacking = true;
        if (Rigidbody* body = rb.get()) body->isKinematic = true;
    }
    if (alarmPlayer && !ignorePlayer && attackDistance < dist && dist < attackDistance + 30)
        if (GamePlayScene* game = GamePlayScene::instance.get()) game->SetEnemyAlarm("");
    if (attackDistance <= dist && dist < detectRange) {
        SetMovement(2);
        isAttacking = false;
        if (NavMeshAgent* a = agent.get()) a->SetDestination(target->transform()->position());
    }
}

void EnemyAI::StepRunner() {
    Transform* flee = fleePoint.get();
    if (!flee) {
        // Once per creature: every frame would bury every other line of the log.
        if (!warnedFlee_) Debug::Log("<color=blue> Assign the fleepoint to NPC </color>");
        warnedFlee_ = true;
        return;
    }
    if (Vector3::Distance(transform()->position(), flee->position()) >= 3) {
        SetMovement(2);
        if (NavMeshAgent* a = agent.get()) {
            // The chase's stopping distance would halt it short of the point, running in place.
            a->stoppingDistance = 0;
            a->SetDestination(flee->position());
        }
        return;
    }
    if (NavMeshAgent* a = agent.get()) a->isStopped = true;
    SetMovement(0);
    // Ends the flight; otherwise each later frame would repeat the arrival.
    runner = false;
}

void EnemyAI::SearchForPlayer() {
    Physics::OverlapSphere(transform()->position(), detectRange, overlap_, Physics::AllLayers);
    // The first match in the order of the query's results wins, which need not be the nearest.
    for (Collider* c : overlap_) {
        GameObject* go = c->gameObject();
        if ((!ignorePlayer && go->CompareTag("Player")) || go->CompareTag("civilian") ||
            go->CompareTag("Vehicle")) {
            SetTarget(go);
            return;
        }
    }
}

void EnemyAI::Alert(GameObject* target) {
    // The flag blocks every alert, whatever the target is.
    if (!ignorePlayer) SetTarget(target);
}

void EnemyAI::SetTarget(GameObject* target) {
    player = target;
    isIdle = false;
    isWalk = false;
    isRun = true;
    // Has to precede the reading of agent, which is empty until Initialize has run.
    if (!isInitialized) Initialize();
    NavMeshAgent* a = agent.get();
    if (attacker && target) {
        if (a) a->SetDestination(target->transform()->position());
        SetMovement(2);
    }
    if (a) {
        a->stoppingDistance = attackDistance;
        a->speed = runSpeed;
        // A one-way patrol stopped the agent at its end; a target sets it going again unless frozen.
        if (!frozen_) a->isStopped = false;
    }
}

void EnemyAI::Flinch(Vector3, GameObject*) {
    StartCoroutine(FlinchRoutine());
    if (!player) {
        // The wider range stays, 20 becoming 1020, so a creature hit from afar can find a distant
        // target and StepAttacker's chase test also passes at that distance.
        detectRange += 1000;
        SearchForPlayer();
    }
    // After the search: taking a target sets the run, which would hide the hit reaction.
    SetMovement(3);
}

Routine EnemyAI::FlinchRoutine() {
    flinching = true;
    co_await WaitForSeconds(1);
    flinching = false;
}

// A target without the health component takes no damage, but the sound still plays. Passing its
// own object lets a player's health component work out the hit direction.
void EnemyAI::Bite() {
    if (GameObject* target = player.get())
        if (auto* dm = target->GetComponent<DamageManagerKit>()) dm->ApplyDamage(attackDamage, gameObject());
    if (auto* source = GetComponent<AudioSource>(); source && attackSound)
        source->PlayOneShot(attackSound, 1);
}

Routine EnemyAI::attack() {
    canattack = false;
    if (Animator* a = animator.get()) a->Play("attack");
    if (slowmotion) co_return;  // the damage comes from AttackAfterSlowMotion
    Bite();
    // The damage is already dealt by now, so the delay is only the pause before the next bite.
    co_await WaitForSeconds(attackDelay);
    canattack = true;
}

void EnemyAI::AttackAfterSlowMotion() {
    Bite();
}

void EnemyAI::Freeze() {
    // A second Freeze would save the already frozen values, and UnFreeze would then leave the
    // creature held.
    if (frozen_) return;
    frozen_ = true;
    beforeFreeze_.enabled = enabled();
    // Falls back to a lookup because the cached reference is empty before Initialize has run.
    if (Rigidbody* body = rb.get() ? rb.get() : GetComponent<Rigidbody>()) {
        beforeFreeze_.kinematic = body->isKinematic;
        body->isKinematic = true;
    }
    if (Animator* a = animator.get()) {
        beforeFreeze_.animatorEnabled = a->enabled();
        a->setEnabled(false);
    }
    if (NavMeshAgent* a = agent.get() ? agent.get() : GetComponent<NavMeshAgent>()) {
        beforeFreeze_.agentStopped = a->isStopped;
        a->isStopped = true;
    }
    setEnabled(false);
}

void EnemyAI::UnFreeze() {
    if (!frozen_) return;
    frozen_ = false;
    if (Rigidbody* body = rb.get() ? rb.get() : GetComponent<Rigidbody>())
        body->isKinematic = beforeFreeze_.kinematic;
    if (Animator* a = animator.get()) a->setEnabled(beforeFreeze_.animatorEnabled);
    if (NavMeshAgent* a = agent.get() ? agent.get() : GetComponent<NavMeshAgent>())
        a->isStopped = beforeFreeze_.agentStopped;
    setEnabled(beforeFreeze_.enabled);
}

LS_COMPONENT(EnemyAI);

}  // namespace ls
