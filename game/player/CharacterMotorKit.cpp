/*
 * Turns input into capsule motion step by step, with movement.velocity as the state carried
 * between steps. UpdateFunction applies input, then gravity and jumps, rides the platform, moves
 * the controller and derives the real velocity from the distance covered. During that move
 * OnControllerColliderHit records the ground normal and platform, which decide landing, falling
 * and the next step's slope handling. UpdatePlatformVelocity runs ahead of the step, because jumps
 * and falls pass on the speed it measured.
 */
#include "game/player/CharacterMotorKit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"

namespace ls {

namespace {
void Notify(const Behaviour& b, const char* message) {
    b.SendMessage(message, {}, SendMessageOptions::DontRequireReceiver);
}
}  // namespace

void CharacterMotorKit::Awake() {
    controller = GetComponent<CharacterController>();
    tr = transform();
}

// Compares the normal's height with the cosine of the limit, so no angle is computed: at a limit
// of 45 degrees the cosine is 0.707, and a 50 degree slope with normal.y 0.643 is too steep. A
// slope exactly at the limit counts as too steep.
bool CharacterMotorKit::TooSteep() const {
    const float limit = controller ? controller->slopeLimit : 90.0f;
    return groundNormal.y <= std::cos(limit * Mathf::Deg2Rad);
}

void CharacterMotorKit::SetVelocity(Vector3 velocity) {
    // Leaving the ground state lets an upward velocity survive, since a grounded step caps v.y at
    // 0 and presses the capsule down.
    grounded = false;
    movement.velocity = velocity;
    movement.frameVelocity = Vector3::zero();
    SendMessage("OnExternalVelocity");
}

float CharacterMotorKit::MaxSpeedInDirection(Vector3 d) const {
    if (d == Vector3::zero()) return 0;
    const float sideways = maxSidewaysSpeed * boostMults;
    // A zero sideways (or forward) speed would divide by zero and poison the velocity with NaN.
    if (sideways == 0) return 0;
    // Speeds form an ellipse with k as its forward to sideways ratio. At boost 1, forward 6 and
    // sideways 3 give k = 2; straight ahead t.z is 1, so the result is 1 * 2 * 3 = 6.
    const float k =
        (d.z > 0 ? maxForwardSpeed : maxBackwardsSpeed) * boostMults / maxSidewaysSpeed * boostMults;
    if (k == 0) return 0;
    const Vector3 t = Vector3(d.x, 0, d.z / k).normalized();
    return Vector3(t.x, 0, t.z * k).magnitude() * sideways;
}

float CharacterMotorKit::CalculateJumpVerticalSpeed(float targetJumpHeight) const {
    // The launch speed that rises by the given height under plain gravity: height 1.6 and gravity
    // 10 give sqrt(32), about 5.66.
    return std::sqrt(2 * targetJumpHeight * gravity);
}

bool CharacterMotorKit::MoveWithPlatform() const {
    return movingPlatform.enabled &&
           (grounded || movingPlatform.movementTransfer == MovementTransferOnJump::PermaLocked) &&
           movingPlatform.activePlatform;
}

bool CharacterMotorKit::TransfersPlatformVelocity() const {
    return movingPlatform.enabled &&
           (movingPlatform.movementTransfer == MovementTransferOnJump::InitTransfer ||
            movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer);
}

// Tilts a horizontal velocity onto the slope and keeps its length: (0, 0, 4) on a slope with
// normal (0, 0.8, -0.6) becomes (0, 2.4, 3.2), still 4 long. A zero velocity stays zero.
Vector3 CharacterMotorKit::AdjustGroundVelocityToNormal(Vector3 hVelocity, Vector3 normal) {
    const Vector3 sideways = Vector3::Cross(Vector3::up(), hVelocity);
    return Vector3::Cross(sideways, normal).normalized() * hVelocity.magnitude();
}

Vector3 CharacterMotorKit::GetDesiredHorizontalVelocity() const {
    const Vector3 local = tr ? tr->InverseTransformDirection(inputMoveDirection) : inputMoveDirection;
    float speed = MaxSpeedInDirection(local);
    if (grounded) {
        const Vector3 dir = movement.velocity.normalized();
        // The climb angle comes from the last real motion, positive uphill. The clamp keeps
        // rounding just past 1 from turning asin into NaN.
        const float angle =
            dir == Vector3::zero() ? 0 : std::asin(std::clamp(dir.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
        speed *= slopeSpeedMultiplier.Evaluate(angle);
    }
    const Vector3 v = local * speed;
    return tr ? tr->TransformDirection(v) : v;
}

void CharacterMotorKit::FixedUpdate() {
    UpdatePlatformVelocity();
    if (useFixedUpdate) UpdateFunction();
}

void CharacterMotorKit::Update() {
    if (!useFixedUpdate) UpdateFunction();
}

void CharacterMotorKit::UpdatePlatformVelocity() {
    if (!movingPlatform.enabled) return;
    if (Transform* p = movingPlatform.activePlatform.get()) {
        const Matrix4x4& m = p->localToWorldMatrix();
        // Follows the anchor point, not the platform's origin, so a turning platform gives speed
        // too: a point moving 0.1 in 0.02 seconds yields 5. The first pass on a new platform just
        // records its matrix.
        if (!movingPlatform.newPlatform && Time::deltaTime > 0)
            movingPlatform.platformVelocity =
                (m.MultiplyPoint3x4(movingPlatform.activeLocalPoint) -
                 movingPlatform.lastMatrix.MultiplyPoint3x4(movingPlatform.activeLocalPoint)) /
                Time::deltaTime;
        movingPlatform.lastMatrix = m;
        movingPlatform.newPlatform = false;
    } else {
        movingPlatform.platformVelocity = Vector3::zero();
    }
}

void CharacterMotorKit::UpdateFunction() {
    CharacterController* cc = controller.get();
    const float dt = Time::deltaTime;
    // Without its controller, or with no time passing, the motor has nothing to move.
    if (!cc || dt <= 0) return;

    // Work goes on in a copy, because ApplyGravityAndJumping still needs the old vertical speed
    // from movement.velocity.
    Vector3 v = movement.velocity;
    v = ApplyInputVelocityChange(v);
    v = ApplyGravityAndJumping(v);
    if (MoveWithPlatform()) RideWithPlatform();

    // Taken after the platform ride, so the distance the platform carried the body does not count
    // as its own velocity.
    const Vector3 lastPosition = tr->position();
    Vector3 offset = v * dt;
    // Pressing down by at least the horizontal travel keeps contact on descents up to 45 degrees.
    // At 5 units per second and 0.02 seconds the travel is 0.1, so a stepOffset of 0.3 wins. A
    // jump has already cleared grounded and is not pressed down.
    const float pushDown = std::max(cc->stepOffset, Vector3(offset.x, 0, offset.z).magnitude());
    if (grounded) offset -= Vector3::up() * pushDown;

    // Cleared right before the move so that contacts from this move alone decide the ground; those
    // of the platform ride are dropped.
    movingPlatform.hitPlatform = nullptr;
    groundNormal = Vector3::zero();
    movement.collisionFlags = cc->Move(offset);
    movement.lastHitPoint = movement.hitPoint;
    lastGroundNormal = groundNormal;

    if (movingPlatform.enabled && movingPlatform.hitPlatform &&
        movingPlatform.activePlatform.get() != movingPlatform.hitPlatform.get()) {
        movingPlatform.activePlatform = movingPlatform.hitPlatform;
        // Seeds the matrix at contact, while newPlatform tells UpdatePlatformVelocity and the
        // landing coroutine that no speed has been measured yet.
        movingPlatform.lastMatrix = movingPlatform.activePlatform->localToWorldMatrix();
        movingPlatform.newPlatform = true;
    }

    KeepVelocityToMotion(v, lastPosition);
    GroundTransitions(pushDown);
    if (MoveWithPlatform()) StorePlatformAnchor();
}

// Needs an active platform and an anchor stored by the previous step. The shift goes through the
// controller, so obstacles can still stop the body, and just the yaw of the platform's turn is
// taken, which keeps the body upright.
void CharacterMotorKit::RideWithPlatform() {
    Transform* p = movingPlatform.activePlatform.get();
    const Vector3 moveDistance =
        p->TransformPoint(movingPlatform.activeLocalPoint) - movingPlatform.activeGlobalPoint;
    if (moveDistance != Vector3::zero()) controller->Move(moveDistance);
    const Quaternion r = (p->rotation() * movingPlatform.activeLocalRotation) *
                         Quaternion::Inverse(movingPlatform.activeGlobalRotation);
    const float y = r.eulerAngles().y;
    if (y != 0) tr->Rotate(Vector3(0, y, 0));
}

// Replaces the intended velocity with what the move achieved: 5 asked along x and 3 covered gives
// f = 0.6 and a kept speed of 3. A zero intended velocity is handled apart, as its squared length
// is the divisor.
void CharacterMotorKit::KeepVelocityToMotion(const Vector3& v, const Vector3& lastPosition) {
    const Vector3 oldH(v.x, 0, v.z);
    movement.velocity = (tr->position() - lastPosition) / Time::deltaTime;
    const Vector3 newH(movement.velocity.x, 0, movement.velocity.z);
    const Vector3 vertical(0, movement.velocity.y, 0);
    if (oldH == Vector3::zero()) {
        movement.velocity = vertical;
    } else {
        // Collisions only shorten the horizontal velocity along its own direction, never turn or grow it.
        const float f = Mathf::Clamp01(Vector3::Dot(newH, oldH) / oldH.sqrMagnitude());
        movement.velocity = oldH * f + vertical;
    }
    if (movement.velocity.y < v.y - 0.001f) {
        if (movement.velocity.y < 0)
            movement.velocity.y = v.y;  // a downward push by the controller is ignored
        else
            jumping.holdingJumpButton = false;  // upward motion blocked, as by a ceiling
    }
}

void CharacterMotorKit::GroundTransitions(float pushDown) {
    const bool found = IsGroundedTest();
    if (grounded && !found) {
        grounded = false;
        // A jump clears grounded earlier and adds the platform's speed itself, so this branch does
        // not add it a second time.
        if (TransfersPlatformVelocity()) {
            movement.frameVelocity = movingPlatform.platformVelocity;
            movement.velocity += movingPlatform.platformVelocity;
        }
        Notify(*this, "OnFall");
        // Takes back the downward press that found no ground; otherwise walking off an edge would
        // drop the body by pushDown at once.
        tr->setPosition(tr->position() + Vector3::up() * pushDown);
    } else if (!grounded && found) {
        grounded = true;
        jumping.jumping = false;
        StartCoroutine(SubtractNewPlatformVelocity());
        Notify(*this, "OnLand");
    }
}

// Anchors the body at the centre of the capsule's lower sphere: with center.y 0, height 2 and
// radius 0.5 that is 0.5 below the position. Stored last, so the next ride measures just the
// platform's motion since this step.
void CharacterMotorKit::StorePlatformAnchor() {
    CharacterController* cc = controller.get();
    Transform* p = movingPlatform.activePlatform.get();
    movingPlatform.activeGlobalPoint =
        tr->position() + Vector3::up() * (cc->center.y - cc->height * 0.5f + cc->radius);
    movingPlatform.activeLocalPoint = p->InverseTransformPoint(movingPlatform.activeGlobalPoint);
    movingPlatform.activeGlobalRotation = tr->rotation();
    movingPlatform.activeLocalRotation =
        Quaternion::Inverse(p->rotation()) * movingPlatform.activeGlobalRotation;
}

Vector3 CharacterMotorKit::ApplyInputVelocityChange(Vector3 v) {
    if (!canControl) inputMoveDirection = Vector3::zero();
    Vector3 w;
    if (grounded && TooSteep()) {
        // s points downhill. With the default factors, unit input straight uphill leaves (1 - 0.4)
        // * 15 = 9 downhill, so input slows the slide without stopping it.
        const Vector3 s = Vector3(groundNormal.x, 0, groundNormal.z).normalized();
        const Vector3 q = Vector3::Project(inputMoveDirection, s);
        w = (s + q * sliding.speedControl + (inputMoveDirection - q) * sliding.sidewaysControl) *
            sliding.slidingSpeed;
    } else {
        w = GetDesiredHorizontalVelocity();
    }
    if (movingPlatform.enabled && movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer) {
        w += movement.frameVelocity;
        w.y = 0;
    }
    if (grounded)
        w = AdjustGroundVelocityToNormal(w, groundNormal);
    else
        v.y = 0;
    Vector3 c = w - v;
    // The most the velocity may change in this step: 30 * 0.02 = 0.6 on the ground and 20 * 0.02 =
    // 0.4 in the air with the default values.
    const float m = GetMaxAcceleration(grounded) * Time::deltaTime;
    if (c.sqrMagnitude() > m * m) c = c.normalized() * m;
    // Airborne without control, the body keeps its momentum instead of braking toward zero input.
    if (grounded || canControl) v += c;
    if (grounded) v.y = std::min(v.y, 0.0f);
    return v;
}

Vector3 CharacterMotorKit::ApplyGravityAndJumping(Vector3 v) {
    const float dt = Time::deltaTime;
    const float now = Time::time;
    if (!inputJump || !canControl) {
        jumping.holdingJumpButton = false;
        jumping.lastButtonDownTime = -100;
    }
    // Keeps the time of the first step of a press, so holding the button does not renew it.
    if (inputJump && jumping.lastButtonDownTime < 0 && canControl) jumping.lastButtonDownTime = now;

    if (grounded) {
        v.y = std::min(0.0f, v.y) - gravity * dt;
    } else {
        // Falling uses twice the gravity; holding the button after a jump gives one share back
        // along jumpDir, for 1.6 / 5.66, about 0.28 seconds, with the defaults.
        v.y = movement.velocity.y - 2 * gravity * dt;
        if (jumping.jumping && jumping.holdingJumpButton &&
            now <
                jumping.lastStartTime + jumping.extraHeight / CalculateJumpVerticalSpeed(jumping.baseHeight))
            v += jumping.jumpDir * gravity * dt;
        v.y = std::max(v.y, -maxFallSpeed);
    }

    if (!grounded) return v;
    // A press shortly before landing still counts if the button stays down: pressed at 3.00, a
    // landing at 3.15 jumps and one at 3.25 does not.
    if (jumping.enabled && canControl && now - jumping.lastButtonDownTime < 0.2f) {
        grounded = false;
        jumping.jumping = true;
        jumping.lastStartTime = now;
        jumping.lastButtonDownTime = -100;
        jumping.holdingJumpButton = true;
        const float lean = Mathf::Clamp01(TooSteep() ? jumping.steepPerpAmount : jumping.perpAmount);
        jumping.jumpDir = Vector3::Slerp(Vector3::up(), groundNormal, lean);
        // Clears the gravity just added, so the launch speed is exact.
        v.y = 0;
        v += jumping.jumpDir * CalculateJumpVerticalSpeed(jumping.baseHeight);
        if (TransfersPlatformVelocity()) {
            movement.frameVelocity = movingPlatform.platformVelocity;
            v += movingPlatform.platformVelocity;
        }
        Notify(*this, "OnJump");
    } else {
        jumping.holdingJumpButton = false;
    }
    return v;
}

void CharacterMotorKit::OnControllerColliderHit(const ControllerColliderHit& hit) {
    // Accepts floor-like contacts during downward motion, and among several the one with the most
    // upright normal.
    if (!(hit.normal.y > 0 && hit.normal.y > groundNormal.y && hit.moveDirection.y < 0)) return;
    // A contact within about 0.03 of the last one keeps the old normal, so resting on an edge does
    // not make the slope flicker.
    if ((hit.point - movement.lastHitPoint).sqrMagnitude() > 0.001f || lastGroundNormal == Vector3::zero())
        groundNormal = hit.normal;
    else
        groundNormal = lastGroundNormal;
    movingPlatform.hitPlatform = hit.collider ? hit.collider->transform() : nullptr;
    movement.hitPoint = hit.point;
    movement.frameVelocity = Vector3::zero();
}

// Makes the velocity relative to the platform landed on. On a new platform it waits first, because
// UpdatePlatformVelocity needs one pass to record the matrix and another to measure; a known
// platform's speed is subtracted without waiting.
Routine CharacterMotorKit::SubtractNewPlatformVelocity() {
    if (!TransfersPlatformVelocity()) co_return;
    if (movingPlatform.newPlatform) {
        Ref<Transform> platform = movingPlatform.activePlatform;
        co_await WaitForFixedUpdate();
        co_await WaitForFixedUpdate();
        if (grounded && movingPlatform.activePlatform.get() == platform.get()) co_await NextFrame();
    }
    movement.velocity -= movingPlatform.platformVelocity;
}

LS_COMPONENT(CharacterMotorKit);

}  // namespace ls
