/*
 * Declares the motor's settings and the state it carries from step to step, grouped by movement,
 * jumping, platforms and sliding. Callers write inputMoveDirection and inputJump, and the motor's
 * step reads them, writes the groups and leaves the results for the Is queries. Settings and state
 * sit side by side in the same structs, and Describe exposes some of both to reflection; the
 * platform anchors stay out of it because they are rebuilt while riding.
 */
#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

// What a moving platform's velocity does when the character leaves or lands on it.
enum class MovementTransferOnJump { None = 0, InitTransfer = 1, PermaTransfer = 2, PermaLocked = 3 };
template <>
struct EnumNames<MovementTransferOnJump> {
    // Indexed by the enum's value, so the order must match 0 to 3.
    static constexpr std::array<const char*, 4> names{"None", "InitTransfer", "PermaTransfer", "PermaLocked"};
};

// Motion state; velocity is what the last step achieved, not what input asked for.
struct CharacterMotorMovement {
    int collisionFlags = CollisionFlags::None;
    Vector3 velocity;
    Vector3 frameVelocity;  // platform velocity taken over at the last jump or fall
    Vector3 hitPoint;
    // Infinitely far away, so the first contact counts as a new point and its own normal is used.
    Vector3 lastHitPoint{Mathf::Infinity, 0, 0};

    template <class B>
    static void Describe(B& b) {
        b.Field("collisionFlags", &CharacterMotorMovement::collisionFlags);
        b.Field("velocity", &CharacterMotorMovement::velocity);
        b.Field("frameVelocity", &CharacterMotorMovement::frameVelocity);
        b.Field("hitPoint", &CharacterMotorMovement::hitPoint);
    }
};

struct CharacterMotorJumping {
    bool enabled = true;
    // Sets the launch speed; extraHeight does not change it but sets how long a held button eases
    // gravity.
    float baseHeight = 1.6f;
    float extraHeight = 1.6f;
    // How far a jump leans from straight up toward the ground normal, clamped to 0..1. Both lean
    // defaults exceed 1, so jumps go fully along the normal.
    float perpAmount = 2;
    float steepPerpAmount = 1.5f;
    // True from takeoff to landing; walking off an edge leaves it false.
    bool jumping = false;
    bool holdingJumpButton = false;
    float lastStartTime = 0;
    float lastButtonDownTime = -100;  // -100: no press pending
    Vector3 jumpDir{0, 1, 0};

    template <class B>
    static void Describe(B& b) {
        b.Field("enabled", &CharacterMotorJumping::enabled);
        b.Field("baseHeight", &CharacterMotorJumping::baseHeight);
        b.Field("extraHeight", &CharacterMotorJumping::extraHeight);
        b.Field("perpAmount", &CharacterMotorJumping::perpAmount);
        b.Field("steepPerpAmount", &CharacterMotorJumping::steepPerpAmount);
        b.Field("jumping", &CharacterMotorJumping::jumping);
        b.Field("holdingJumpButton", &CharacterMotorJumping::holdingJumpButton);
        b.Field("lastStartTime", &CharacterMotorJumping::lastStartTime);
        b.Field("lastButtonDownTime", &CharacterMotorJumping::lastButtonDownTime);
        b.Field("jumpDir", &CharacterMotorJumping::jumpDir);
    }
};

// Platform state; any ground the body stands on is treated as a platform, and one that stands
// still simply measures a speed of zero.
struct CharacterMotorMovingPlatform {
    bool enabled = true;
    MovementTransferOnJump movementTransfer = MovementTransferOnJump::PermaTransfer;
    // The ground touched in the current move, cleared before each one, whereas activePlatform
    // stays set after the body leaves it.
    Ref<Transform> hitPlatform;
    Ref<Transform> activePlatform;
    // The same anchor in the platform's space and in the world; the gap that opens between them is
    // the distance to ride.
    Vector3 activeLocalPoint;
    Vector3 activeGlobalPoint;
    // Not a valid rotation until StorePlatformAnchor fills it.
    Quaternion activeLocalRotation{0, 0, 0, 0};
    Quaternion activeGlobalRotation{0, 0, 0, 0};
    Matrix4x4 lastMatrix = Matrix4x4::zero();
    Vector3 platformVelocity;
    // True from the contact with a different platform until the next UpdatePlatformVelocity pass.
    bool newPlatform = false;

    template <class B>
    static void Describe(B& b) {
        b.Field("enabled", &CharacterMotorMovingPlatform::enabled);
        b.Field("movementTransfer", &CharacterMotorMovingPlatform::movementTransfer);
        b.Field("platformVelocity", &CharacterMotorMovingPlatform::platformVelocity);
    }
};

struct CharacterMotorSliding {
    bool enabled = true;  // what IsSliding reports; sliding happens regardless
    float slidingSpeed = 15;
    // Control across the slope, while speedControl weighs input along it; both are multiplied by
    // slidingSpeed.
    float sidewaysControl = 1;
    float speedControl = 0.4f;

    template <class B>
    static void Describe(B& b) {
        b.Field("enabled", &CharacterMotorSliding::enabled);
        b.Field("slidingSpeed", &CharacterMotorSliding::slidingSpeed);
        b.Field("sidewaysControl", &CharacterMotorSliding::sidewaysControl);
        b.Field("speedControl", &CharacterMotorSliding::speedControl);
    }
};

// Moves the player's body every physics step: the desired direction and jump flag become a velocity with
// limited acceleration, slope-dependent speed, sliding on ground too steep to stand on, gravity (doubled in
// the air), variable-height jumps and rides on moving platforms; the capsule controller on the same object
// then moves by it. Ground is learned from the controller's contacts. Sends "OnLand", "OnJump" and
// "OnFall" to its object's components without requiring a receiver.
class CharacterMotorKit : public Behaviour {
public:
    bool canControl = true;
    // Scales the speed limits from input; 0 makes MaxSpeedInDirection return 0, while sliding
    // ignores it.
    float boostMults = 1;
    float maxForwardSpeed = 5;
    float maxSidewaysSpeed = 5;
    float maxBackwardsSpeed = 5;
    // Speed factor by climb angle in degrees: full speed downhill and on the level, falling to 0
    // at a vertical climb.
    AnimationCurve slopeSpeedMultiplier{{{-90, 1, 0, 0}, {0, 1, 0, 0}, {90, 0, 0, 0}}};
    float maxGroundAcceleration = 30;
    float maxAirAcceleration = 20;
    float gravity = 10;
    // Limits airborne falling; at twice the default gravity it is reached 1 second after falling
    // from rest.
    float maxFallSpeed = 20;
    // In world space, and its length scales the speed: a length of 0.5 asks for half. The step
    // zeroes it while canControl is false.
    Vector3 inputMoveDirection;
    // The button's held state, not a single press; releasing it cancels a waiting jump and ends
    // the extra height.
    bool inputJump = false;
    CharacterMotorMovement movement;
    CharacterMotorJumping jumping;
    CharacterMotorMovingPlatform movingPlatform;
    CharacterMotorSliding sliding;
    // Starts true, so a body spawned in the air goes through the fall branch on its first step.
    bool grounded = true;
    // Zero after a move without ground contact, which is what IsGroundedTest detects.
    Vector3 groundNormal;
    Ref<CharacterController> controller;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override;

    bool IsJumping() const { return jumping.jumping; }
    bool IsSliding() const { return grounded && sliding.enabled && TooSteep(); }
    // Reflects the last move alone, since each step overwrites the flags.
    bool IsTouchingCeiling() const { return (movement.collisionFlags & CollisionFlags::Above) != 0; }
    bool IsGrounded() const { return grounded; }
    bool TooSteep() const;
    Vector3 GetDirection() const { return inputMoveDirection; }
    void SetControllable(bool controllable) { canControl = controllable; }
    void SetVelocity(Vector3 velocity);
    float MaxSpeedInDirection(Vector3 desiredMovementDirection) const;
    float CalculateJumpVerticalSpeed(float targetJumpHeight) const;
    float GetMaxAcceleration(bool isGrounded) const {
        return isGrounded ? maxGroundAcceleration : maxAirAcceleration;
    }
    // The small threshold rejects near-vertical walls, and a zero normal fails it as well.
    bool IsGroundedTest() const { return groundNormal.y > 0.01f; }
    bool MoveWithPlatform() const;
    Vector3 GetDesiredHorizontalVelocity() const;
    static Vector3 AdjustGroundVelocityToNormal(Vector3 hVelocity, Vector3 normal);

    template <class B>
    static void Describe(B& b) {
        b.Field("canControl", &CharacterMotorKit::canControl);
        b.Field("boostMults", &CharacterMotorKit::boostMults);
        b.Field("maxForwardSpeed", &CharacterMotorKit::maxForwardSpeed);
        b.Field("maxSidewaysSpeed", &CharacterMotorKit::maxSidewaysSpeed);
        b.Field("maxBackwardsSpeed", &CharacterMotorKit::maxBackwardsSpeed);
        b.Field("slopeSpeedMultiplier", &CharacterMotorKit::slopeSpeedMultiplier);
        b.Field("maxGroundAcceleration", &CharacterMotorKit::maxGroundAcceleration);
        b.Field("maxAirAcceleration", &CharacterMotorKit::maxAirAcceleration);
        b.Field("gravity", &CharacterMotorKit::gravity);
        b.Field("maxFallSpeed", &CharacterMotorKit::maxFallSpeed);
        b.Field("inputMoveDirection", &CharacterMotorKit::inputMoveDirection);
        b.Field("inputJump", &CharacterMotorKit::inputJump);
        b.Field("movement", &CharacterMotorKit::movement);
        b.Field("jumping", &CharacterMotorKit::jumping);
        b.Field("movingPlatform", &CharacterMotorKit::movingPlatform);
        b.Field("sliding", &CharacterMotorKit::sliding);
        b.Field("grounded", &CharacterMotorKit::grounded);
        b.Field("groundNormal", &CharacterMotorKit::groundNormal);
        b.Field("controller", &CharacterMotorKit::controller);
        b.Method("SetControllable", &CharacterMotorKit::SetControllable);
    }

private:
    // The motor step (in the physics step while useFixedUpdate).
    void UpdateFunction();
    // Runs in each physics step, even when the motor step itself runs in Update.
    void UpdatePlatformVelocity();
    void RideWithPlatform();
    void KeepVelocityToMotion(const Vector3& v, const Vector3& lastPosition);
    void GroundTransitions(float pushDown);
    void StorePlatformAnchor();
    Vector3 ApplyInputVelocityChange(Vector3 v);
    Vector3 ApplyGravityAndJumping(Vector3 v);
    bool TransfersPlatformVelocity() const;
    Routine SubtractNewPlatformVelocity();

    // Picks the one callback that runs the motor step, so a body is not moved twice.
    bool useFixedUpdate = true;
    // The normal after the previous move, kept because groundNormal is cleared before contacts
    // arrive.
    Vector3 lastGroundNormal;
    Ref<Transform> tr;
};

}  // namespace ls
