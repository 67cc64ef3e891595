#pragma once
#include "engine/core/Component.h"

namespace ls {

// Turns its object to look around, for inspecting a scene: the mouse while its right button is held (or
// always while the cursor is locked), a game pad's right stick, or one finger dragged across the screen.
// Yaw turns about the world's up axis, pitch about the object's own right axis, held within the limits.
class MouseLook : public Behaviour {
public:
    float mouseSensitivity = 0.15f;  // degrees per pixel the mouse moves
    float touchSensitivity = 0.12f;  // degrees per pixel a finger drags
    float stickSpeed = 120;          // degrees per second with the stick pushed all the way
    float minPitch = -80;
    float maxPitch = 80;

    void Start() override;
    void Update() override;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

    template <class B>
    static void Describe(B& b) {
        b.Field("mouseSensitivity", &MouseLook::mouseSensitivity);
        b.Field("touchSensitivity", &MouseLook::touchSensitivity);
        b.Field("stickSpeed", &MouseLook::stickSpeed);
        b.Field("minPitch", &MouseLook::minPitch);
        b.Field("maxPitch", &MouseLook::maxPitch);
    }

private:
    float yaw_ = 0, pitch_ = 0;
};

}  // namespace ls
