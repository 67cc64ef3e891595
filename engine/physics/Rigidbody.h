#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/Codec.h"

namespace ls {

namespace physics_detail {
struct BodyProxy;
class WorldImpl;
}  // namespace physics_detail

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Axis locks in world space; combine with |.
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 2;
    static constexpr int FreezePositionY = 4;
    static constexpr int FreezePositionZ = 8;
    static constexpr int FreezeRotationX = 16;
    static constexpr int FreezeRotationY = 32;
    static constexpr int FreezeRotationZ = 64;
    static constexpr int FreezePosition = 14;
    static constexpr int FreezeRotation = 112;
    static constexpr int FreezeAll = 126;
};

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
template <>
struct EnumNames<CollisionDetectionMode> {
    static constexpr std::array<const char*, 4> names{"Discrete", "Continuous", "ContinuousDynamic",
                                                      "ContinuousSpeculative"};
};

// Rendering-side smoothing of the pose between steps; kept for scenes, the simulation ignores it.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
template <>
struct EnumNames<RigidbodyInterpolation> {
    static constexpr std::array<const char*, 3> names{"None", "Interpolate", "Extrapolate"};
};

// A simulated body made of the colliders of its object and of its children (down to any child with a
// Rigidbody of its own). Its pose is written to the transform after every physics step; moving the
// transform from game code moves (teleports) the body. Field changes take effect at the next step.
class Rigidbody : public Behaviour {
public:
    float mass = 1;
    float drag = 0;  // linear slowing, per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;  // moved only by its transform or MovePosition, never by forces
    int constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    // World velocity (units per second) and angular velocity (radians per second). Read after each step;
    // a value written by game code replaces the body's at the next step.
    Vector3 velocity;
    Vector3 angularVelocity;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    // Moves the body to a world pose during the next step (kinematic bodies sweep there and push what is in
    // the way; dynamic bodies are placed there).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    // World position of the centre of mass and the body's pose as simulated.
    Vector3 worldCenterOfMass() const;
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    // The physics world's record of this body (engine internal); null while it is out of the world.
    physics_detail::BodyProxy* physicsProxy() const { return proxy_; }

    template <class B>
    static void Describe(B& b) {
        b.Field("mass", &Rigidbody::mass);
        b.Field("drag", &Rigidbody::drag);
        b.Field("angularDrag", &Rigidbody::angularDrag);
        b.Field("useGravity", &Rigidbody::useGravity);
        b.Field("isKinematic", &Rigidbody::isKinematic);
        b.Field("constraints", &Rigidbody::constraints);
        b.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
        b.Field("interpolation", &Rigidbody::interpolation);
        b.Field("velocity", &Rigidbody::velocity);
        b.Field("angularVelocity", &Rigidbody::angularVelocity);
        b.Method("Sleep", &Rigidbody::Sleep);
        b.Method("WakeUp", &Rigidbody::WakeUp);
    }

private:
    friend class physics_detail::WorldImpl;
    bool CheckFinite(const Vector3& v, const char* what) const;
    physics_detail::BodyProxy* proxy_ = nullptr;
    // Applied at the next step, then cleared: impulses (forces times the step), velocity changes.
    Vector3 pendingImpulse_, pendingDeltaV_, pendingTorqueImpulse_, pendingAngularDeltaV_;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    int sleepRequest_ = 0;  // 1 sleep, 2 wake
};

}  // namespace ls
