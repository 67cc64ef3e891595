#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace ls {

class Camera;
class CharacterMotorKit;

// The first-person controller: look input becomes yaw and pitch (eased by a per-frame fraction, scaled by
// the time scale so a paused game holds the view), movement input becomes the motor's desired direction.
// It adds the scope sway and the breath hold that stills it, the decaying recoil kick, and every physics
// step the head bob and the camera's decaying roll/pitch/yaw offset. It reads no device itself.
class FPSControllerKit : public Behaviour {
public:
    Ref<CharacterMotorKit> motorKit;
    Ref<Camera> FPSCamera;
    Ref<GameObject> FPSmain;  // receives the look and orients movement; the own object when unset
    Ref<Camera> GunView;
    float sensitivityXMult = 1;
    float sensitivityYMult = 1;
    float sensitivityX = 15;
    float sensitivityY = 15;
    float minimumX = -360;
    float maximumX = 360;
    float minimumY = -60;
    float maximumY = 60;
    float delayMouse = 3;
    float noiseX = 0.1f;
    float noiseY = 0.1f;
    bool Noise = false;
    float rotationX = 0;
    float rotationY = 0;
    float rotationXtemp = 0;
    float rotationYtemp = 0;
    Vector3 direction;
    Vector3 rotationDif;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void Move(Vector3 directionVector);
    void Jump(bool jump);
    void Aim(Vector2 look) { mouseDirection = look; }
    void Boost(float mult);
    void Holdbreath(float val) { breathHolderValtarget = val; }
    // An instant pitch kick of `val` degrees that then decays.
    void Stun(float val);
    // Switches the camera that draws the first-person rifle.
    void HideGun(bool visible);
    void CameraForceRotation(Vector3 axis);
    static float ClampAngle(float angle, float min, float max);

    // The object the look turns: FPSmain, else this one.
    Transform* lookTransform() const;
    float stun() const { return stunY; }
    Vector3 cameraRotationOffset() const { return localCameraRotationOffset; }
    Vector2 look() const { return mouseDirection; }
    float breathTarget() const { return breathHolderValtarget; }
    float breath() const { return breathHolderVal; }
    Vector2 sway() const { return {noisedeltaX, noisedeltaY}; }

    template <class B>
    static void Describe(B& b) {
        b.Field("motorKit", &FPSControllerKit::motorKit);
        b.Field("FPSCamera", &FPSControllerKit::FPSCamera);
        b.Field("FPSmain", &FPSControllerKit::FPSmain);
        b.Field("GunView", &FPSControllerKit::GunView);
        b.Field("sensitivityXMult", &FPSControllerKit::sensitivityXMult);
        b.Field("sensitivityYMult", &FPSControllerKit::sensitivityYMult);
        b.Field("sensitivityX", &FPSControllerKit::sensitivityX);
        b.Field("sensitivityY", &FPSControllerKit::sensitivityY);
        b.Field("minimumX", &FPSControllerKit::minimumX);
        b.Field("maximumX", &FPSControllerKit::maximumX);
        b.Field("minimumY", &FPSControllerKit::minimumY);
        b.Field("maximumY", &FPSControllerKit::maximumY);
        b.Field("delayMouse", &FPSControllerKit::delayMouse);
        b.Field("noiseX", &FPSControllerKit::noiseX);
        b.Field("noiseY", &FPSControllerKit::noiseY);
        b.Field("Noise", &FPSControllerKit::Noise);
        b.Field("rotationX", &FPSControllerKit::rotationX);
        b.Field("rotationY", &FPSControllerKit::rotationY);
        b.Field("rotationXtemp", &FPSControllerKit::rotationXtemp);
        b.Field("rotationYtemp", &FPSControllerKit::rotationYtemp);
        b.Field("stunY", &FPSControllerKit::stunY);
        b.Field("breathHolderValtarget", &FPSControllerKit::breathHolderValtarget);
        b.Field("breathHolderVal", &FPSControllerKit::breathHolderVal);
        b.Field("direction", &FPSControllerKit::direction);
        b.Field("rotationDif", &FPSControllerKit::rotationDif);
        b.Field("localCameraRotationOffset", &FPSControllerKit::localCameraRotationOffset);
        b.Method("Stun", &FPSControllerKit::Stun);
        b.Method("HideGun", &FPSControllerKit::HideGun);
        b.Method("Jump", &FPSControllerKit::Jump);
        b.Method("Boost", &FPSControllerKit::Boost);
        b.Method("Holdbreath", &FPSControllerKit::Holdbreath);
    }

private:
    void UpdateSway(float timeScale);
    void ApplyLook(float timeScale);

    Vector2 mouseDirection;
    Quaternion originalRotation;
    float noisedeltaX = 0;
    float noisedeltaY = 0;
    float stunY = 0;
    float breathHolderValtarget = 1;
    float breathHolderVal = 1;
    Vector3 lastRotation;
    Vector3 localCameraPositionTemp;
    Quaternion localCameraRotationTemp;
    Vector3 localCameraRotationOffset;
    bool ready_ = false;  // camera and motor found at start
};

}  // namespace ls
