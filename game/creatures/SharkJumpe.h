/*
 * Declares a creature whose single timed routine writes the pitch and speed that its frame and
 * physics updates read.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"

namespace ls {

// A scripted leaper: runs forward, leaps after `moveForTime` and takes the object named "Hunter" when it
// touches it.
class SharkJumpe : public Behaviour {
public:
    Ref<Rigidbody> rb;
    // Raised by Leap; until then Update leaves rot at the starting rotation.
    bool allowJump = false;
    float moveForTime = 2;
    float angle = 30;
    Quaternion rot;
    float runSpeed = 12;
    // Target pitch in degrees, ignored until allowJump is set.
    float x = 0;
    Ref<GameObject> hunterBody;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider* other) override;
    // Doubles runSpeed on every run, so Start launches it once per object.
    Routine Leap();

    template <class B>
    static void Describe(B& b) {
        b.Field("rb", &SharkJumpe::rb);
        b.Field("allowJump", &SharkJumpe::allowJump);
        b.Field("moveForTime", &SharkJumpe::moveForTime);
        b.Field("angle", &SharkJumpe::angle);
        b.Field("rot", &SharkJumpe::rot);
        b.Field("runSpeed", &SharkJumpe::runSpeed);
        b.Field("x", &SharkJumpe::x);
        b.Field("hunterBody", &SharkJumpe::hunterBody);
    }
};

}  // namespace ls
