/*
 * Stores what game code asks of a body until the physics step picks it up. Forces add up in the
 * pending sums, while moves and sleep requests overwrite the one before; none of them touches the
 * Bullet body directly. The pose readers go the other way: they ask the Bullet body while proxy_
 * is in the world and fall back to the transform otherwise.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

using physics_detail::FromBt;
using physics_detail::ToBt;
using physics_detail::WorldImpl;

void Rigidbody::OnEnable() {
    if (auto* w = WorldImpl::current) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (auto* w = WorldImpl::current) w->RemoveBody(this);
}

// Keeps NaN and infinity out of the pending sums, where a single bad value would spoil everything
// else added before the step.
bool Rigidbody::CheckFinite(const Vector3& v, const char* what) const {
    if (v.isFinite()) return true;
    Debug::LogError("Rigidbody on '" + gameObject()->name() + "': " + what + " is not a number; ignored");
    return false;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // A kinematic body drops the force now; it is not kept for a later switch to dynamic.
    if (!CheckFinite(force, "AddForce") || isKinematic) return;
    const float m = mass > 0 && std::isfinite(mass) ? mass : 1.0f;  // as the step will correct it
    switch (mode) {
        case ForceMode::Force:
            pendingImpulse_ += force * Time::fixedDeltaTime;
            break;
        case ForceMode::Acceleration:
            pendingDeltaV_ += force * Time::fixedDeltaTime;
            break;
        case ForceMode::Impulse:
            // Divided by the mass at the time of the call: an impulse of 10 on mass 2 adds 5 to
            // the velocity, even if the mass changes before the step.
            pendingDeltaV_ += force / m;
            break;
        case ForceMode::VelocityChange:
            pendingDeltaV_ += force;
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform()->TransformDirection(force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!CheckFinite(torque, "AddTorque") || isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            pendingTorqueImpulse_ += torque * Time::fixedDeltaTime;
            break;
        case ForceMode::Impulse:
            // Stays an impulse, unlike in AddForce, because the turn it causes depends on the
            // body's inertia and not on mass alone.
            pendingTorqueImpulse_ += torque;
            break;
        case ForceMode::Acceleration:
            pendingAngularDeltaV_ += torque * Time::fixedDeltaTime;
            break;
        case ForceMode::VelocityChange:
            pendingAngularDeltaV_ += torque;
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    // Both are checked before anything is added, so a bad position drops the whole call and does
    // not leave the force without its torque.
    if (!CheckFinite(force, "AddForceAtPosition force") ||
        !CheckFinite(position, "AddForceAtPosition position"))
        return;
    AddForce(force, mode);
    // Torque is lever arm cross force: 10 along y, applied one unit along x from the centre of
    // mass, gives (0, 0, 10).
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
        // Passes a NaN on purpose, to reuse CheckFinite's error message for scalar arguments.
        CheckFinite({NAN, 0, 0}, "AddExplosionForce");
        return;
    }
    Vector3 com = worldCenterOfMass();
    // Lowering the blast point tilts the push upwards; it also changes the distance used for the
    // radius test and the falloff.
    Vector3 from = position - Vector3(0, upwardsModifier, 0);
    Vector3 d = com - from;
    float dist = d.magnitude();
    if (radius > 0 && dist > radius) return;
    // Linear falloff: radius 10 at distance 4 leaves 0.6 of the force. A radius of 0 or less means
    // no limit and full force.
    float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // At the blast point itself there is no direction to divide out, so the push goes straight up.
    Vector3 dir = dist > 1e-6f ? d / dist : Vector3::up();
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!CheckFinite(position, "MovePosition")) return;
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w)) {
        CheckFinite({NAN, 0, 0}, "MoveRotation");
        return;
    }
    moveRotation_ = rotation;
    hasMoveRotation_ = true;
}

void Rigidbody::Sleep() {
    sleepRequest_ = 1;
}
void Rigidbody::WakeUp() {
    sleepRequest_ = 2;
}

bool Rigidbody::IsSleeping() const {
    // Reports the simulated state, so a Sleep() or WakeUp() still waiting for the step does not
    // show here.
    if (!proxy_ || !proxy_->inWorld) return false;
    return proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (proxy_ && proxy_->inWorld) return FromBt(proxy_->body->getWorldTransform().getOrigin());
    return transform()->position();
}

Vector3 Rigidbody::position() const {
    if (proxy_ && proxy_->inWorld) {
        Vector3 p;
        Quaternion q;
        // Bullet puts a body's origin at its centre of mass, so the pose has to be converted back
        // to the object's.
        proxy_->BodyToObjectPose(p, q);
        return p;
    }
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    if (proxy_ && proxy_->inWorld)
        return FromBt(proxy_->body->getWorldTransform().getRotation()).normalized();
    return transform()->rotation();
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // With no linear velocity and an angular velocity of (0, 0, 2), a point one unit along x from
    // the centre moves at (0, 2, 0).
    return velocity + Vector3::Cross(angularVelocity, worldPoint - worldCenterOfMass());
}

LS_COMPONENT(Rigidbody);

}  // namespace ls
