#pragma once
#include <span>

#include "engine/math/Math.h"

namespace ls {

class Collider;
class Rigidbody;
class Transform;
class GameObject;
class CharacterController;

// One point of contact, seen from the object receiving the callback: `normal` points from the other
// collider towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;  // negative while penetrating
};

// What OnCollisionEnter receives: the other side of the contact. The pointers and `contacts` are valid
// during the callback only.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the other rigid body's object when it has one, else the collider's
    GameObject* gameObject = nullptr;
    Vector3 relativeVelocity;  // the other side's velocity minus this side's, just before the contact
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

// Bits returned by CharacterController::Move.
struct CollisionFlags {
    static constexpr int None = 0;
    static constexpr int Sides = 1;
    static constexpr int Above = 2;
    static constexpr int Below = 4;
};

// One contact of a character controller's move, reported to the behaviours of the controller's object.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
    float moveLength = 0;
};

}  // namespace ls
