/*
 * Walks a body along the children of `waypoint`. SetTarget picks the next child and computes the
 * heading once; Update turns towards that heading and calls SetTarget again on arrival, while
 * FixedUpdate drives the body along its current forward. An empty `target` means standing still,
 * and both update methods then return early.
 */
#include "game/creatures/CivilianAI.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void CivilianAI::Start() {
    GameObject* w = waypoint.get();
    points = w ? w->transform()->childCount() : 0;
    animator = GetComponent<Animator>();
    rb = GetComponent<Rigidbody>();
    rot = transform()->rotation();
    SetTarget();
}

void CivilianAI::SetMove(bool move) {
    if (Animator* a = animator.get()) a->SetBool("move", move);
}

void CivilianAI::SetTarget() {
    GameObject* w = waypoint.get();
    // `count` is the index of the next child to take. With 3 points it reaches 3 once the last is
    // taken, so the next call either restarts at 0 or, without `loop`, stops the walker.
    if (count >= points || !w) {
        if (!loop || points == 0 || !w) {
            // The end of a one-way path, or no path at all: stand where it is.
            target.reset();
            if (Rigidbody* body = rb.get()) body->velocity = Vector3();
            SetMove(false);
            return;
        }
        count = 0;
    }
    Transform* t = w->transform()->GetChild(count);
    target = t;
    Vector3 aim = t->position();
    // Levelling the aim keeps the walker from pitching up or down towards a waypoint at another
    // height.
    if (!useYAxis) aim.y = transform()->position().y;
    const Vector3 dir = aim - transform()->position();
    // Standing right on the waypoint gives no direction to look along, so the previous heading
    // stays.
    if (dir.sqrMagnitude() > 1e-8f) rot = Quaternion::LookRotation(dir);
    ++count;
    SetMove(true);
}

void CivilianAI::Update() {
    Transform* t = target.get();
    if (!t || Time::timeScale < 0.2f) return;
    // Each frame closes a share of the remaining turn: at a delta of 0.02 that is 0.2, so the turn
    // starts fast and eases out.
    transform()->setRotation(Quaternion::Lerp(transform()->rotation(), rot, 10 * Time::deltaTime));
    // Height counts in this distance even when useYAxis is off, so minDistance has to exceed the
    // height gap between the walker and its waypoint.
    if (Vector3::Distance(transform()->position(), t->position()) < minDistance) {
        SetMove(true);
        SetTarget();
    }
}

void CivilianAI::FixedUpdate() {
    if (!target) return;
    if (Rigidbody* body = rb.get()) {
        // At speed 4 and a fixed step of 0.02 this is 4 * 10 * 0.02 = 0.8 units per second.
        Vector3 v = transform()->forward() * speed * 10 * Time::fixedDeltaTime;
        // A walker heading at its own height keeps the fall gravity gave it, or it would float off a slope
        // going down; one aiming at its waypoint's height drives the whole velocity.
        if (!useYAxis) v.y = body->velocity.y;
        body->velocity = v;
    }
}

void CivilianAI::Freeze() {
    // A second Freeze would save the frozen values over the real ones, and UnFreeze would then
    // leave the walker stuck.
    if (frozen_) return;
    frozen_ = true;
    beforeFreeze_.enabled = enabled();
    // `rb` may still be empty if Start has not run, hence the direct lookup.
    if (Rigidbody* body = rb.get() ? rb.get() : GetComponent<Rigidbody>()) {
        beforeFreeze_.kinematic = body->isKinematic;
        body->isKinematic = true;
    }
    if (Animator* a = animator.get() ? animator.get() : GetComponent<Animator>()) {
        beforeFreeze_.animatorEnabled = a->enabled();
        a->setEnabled(false);
    }
    setEnabled(false);
}

void CivilianAI::UnFreeze() {
    if (!frozen_) return;
    frozen_ = false;
    if (Rigidbody* body = rb.get() ? rb.get() : GetComponent<Rigidbody>())
        body->isKinematic = beforeFreeze_.kinematic;
    if (Animator* a = animator.get() ? animator.get() : GetComponent<Animator>())
        a->setEnabled(beforeFreeze_.animatorEnabled);
    setEnabled(beforeFreeze_.enabled);
}

LS_COMPONENT(CivilianAI);

}  // namespace ls
