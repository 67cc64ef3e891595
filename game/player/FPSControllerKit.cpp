/*
 * Input calls such as Move, Aim and Stun only store values or hand them to the motor; the view
 * itself changes in the two update steps. Update eases the stored look into the turned object's
 * rotation, while FixedUpdate eases the camera's local pose around the rest pose that Start
 * recorded. Both do nothing unless Start found a camera and a motor.
 */
#include "game/player/FPSControllerKit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/player/CharacterMotorKit.h"

namespace ls {

void FPSControllerKit::Start() {
    if (!FPSCamera) FPSCamera = GetComponentInChildren<Camera>();
    if (Camera* c = FPSCamera.get()) {
        localCameraPositionTemp = c->transform()->localPosition();
        localCameraRotationTemp = c->transform()->localRotation();
        // Taken now, or the first frame's change would read as a huge turn and twitch the rifle.
        lastRotation = c->transform()->eulerAngles();
    }
    motorKit = GetComponent<CharacterMotorKit>();
    // The look writes the rotation itself, so physics must not turn the body; the OR keeps
    // constraints already set.
    if (auto* rb = GetComponent<Rigidbody>()) rb->constraints |= RigidbodyConstraints::FreezeRotation;
    originalRotation = transform()->localRotation();
    ready_ = FPSCamera && motorKit;
    if (!ready_)
        Debug::Log(std::string("FPSControllerKit on ") + gameObject()->name() + ": no " +
                   (FPSCamera ? "CharacterMotorKit on the object" : "camera on the object or its children") +
                   "; the controller stays still");
}

Transform* FPSControllerKit::lookTransform() const {
    if (GameObject* m = FPSmain.get()) return m->transform();
    return transform();
}

void FPSControllerKit::Move(Vector3 v) {
    direction = v;
    // The zero test guards the division by the length below.
    if (v != Vector3::zero()) {
        const float l = v.magnitude();
        const float s = std::min(1.0f, l);
        // Squaring gives fine control at small pushes: length 0.5 yields 0.25, while anything of
        // length 1 or more yields 1.
        v = v / l * (s * s);
    }
    // Yaw alone orients the movement, so looking up or down neither tilts nor shortens it.
    const float yaw = lookTransform()->eulerAngles().y;
    v = Quaternion::Euler(0, yaw, 0) * v;
    if (CharacterMotorKit* m = motorKit.get()) m->inputMoveDirection = v;
}

void FPSControllerKit::Jump(bool jump) {
    if (CharacterMotorKit* m = motorKit.get()) m->inputJump = jump;
}

void FPSControllerKit::Boost(float mult) {
    if (CharacterMotorKit* m = motorKit.get()) m->boostMults = mult;
}

void FPSControllerKit::Stun(float val) {
    stunY = val;
}

// True shows the rifle and false hides it, whatever the name suggests.
void FPSControllerKit::HideGun(bool visible) {
    if (Camera* c = GunView.get()) c->setEnabled(visible);
}

void FPSControllerKit::CameraForceRotation(Vector3 axis) {
    localCameraRotationOffset = axis;
}

// Takes off one turn at most before clamping: with limits of -360 and 360, 370 becomes 10, but 800
// becomes 440 and ends at 360.
float FPSControllerKit::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void FPSControllerKit::UpdateSway(float s) {
    if (!Noise) {
        noisedeltaX = noisedeltaY = 0;
        return;
    }
    const float t = Time::time;
    const int r1 = Random::Range(-10, 10);
    // The cosine multiplies r1 before the division, which keeps it in floating point; r1 / 5 alone
    // would truncate.
    noisedeltaX += s * ((noiseX * (std::cos(t) * r1 / 5) - noisedeltaX) / 100);
    const int r2 = Random::Range(-10, 10);
    noisedeltaY += s * ((noiseY * (std::sin(t) * r2 / 5) - noisedeltaY) / 100);
}

void FPSControllerKit::ApplyLook(float s) {
    rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
    // With delayMouse 3 and s 1 a third of the gap closes per frame: a target of 30 gives 10, then
    // about 16.7. delayMouse must not be zero.
    rotationX += (rotationXtemp - rotationX) / delayMouse * s;
    rotationY += (rotationYtemp - rotationY) / delayMouse * s;
    // Value and target restart together; resetting only one would make the easing swing back
    // through the whole turn.
    if (rotationX >= 360 || rotationX <= -360) rotationX = rotationXtemp = 0;
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    // The pitch target is held at the limit too, so reversing moves the view at once.
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);
    // The kick is added after the clamp and never stored in rotationY, so pitch 60 with stunY 5
    // shows 65 and settles back to 60.
    lookTransform()->setLocalRotation(originalRotation * Quaternion::AngleAxis(rotationX, Vector3::up()) *
                                      Quaternion::AngleAxis(rotationY + stunY, Vector3(-1, 0, 0)));
}

void FPSControllerKit::Update() {
    if (!ready_ || !FPSCamera || !motorKit) return;
    CharacterMotorKit* motor = motorKit.get();
    // Eases any boost back to 1, so a caller wanting a lasting boost must keep setting it.
    motor->boostMults += (1 - motor->boostMults) * Time::deltaTime;
    stunY += (0 - stunY) / 20;
    const float s = Time::timeScale;
    UpdateSway(s);
    ApplyLook(s);
    // Runs after ApplyLook, so a new breath target first affects the sway on the next frame.
    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;
    const Vector3 e = FPSCamera->transform()->eulerAngles();
    rotationDif = e - lastRotation;
    lastRotation = e;
}

void FPSControllerKit::FixedUpdate() {
    if (!ready_ || !FPSCamera || !motorKit) return;
    float v = 0;
    // Half the speed, so the thresholds below mean speeds above 6 and above 2.
    if (CharacterController* cc = motorKit->controller.get()) v = cc->velocity().magnitude() * 0.5f;
    float a = 1, f = 0;
    if (v > 3) {
        a = 2;
        f = 1.8f;
    } else if (v > 1) {
        f = 1;
    }
    const float step = Time::fixedDeltaTime;
    // The clamp keeps a long step from overshooting the targets; a step of 0.02 gives 0.06.
    const float k = Mathf::Clamp01(step * 3);
    localCameraRotationOffset = Vector3::Lerp(localCameraRotationOffset, Vector3::zero(), k);
    const float t = Time::time;
    // The vertical bob runs at twice the sideways rate. At rest f is 0, which leaves a constant
    // offset of 0.3 upward, since cos(0) is 1.
    const Vector3 target =
        localCameraPositionTemp + Vector3(std::sin(f * t * 5) * 0.2f * a, std::cos(f * t * 10) * 0.3f * a, 0);
    Transform* cam = FPSCamera->transform();
    cam->setLocalPosition(Vector3::Lerp(cam->localPosition(), target, k));
    const Quaternion rest =
        Quaternion::Euler(localCameraRotationTemp.eulerAngles() + localCameraRotationOffset);
    cam->setLocalRotation(Quaternion::Lerp(cam->localRotation(), rest, k));
}

LS_COMPONENT(FPSControllerKit);

}  // namespace ls
