#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace ls {

class Camera;
class CharacterMotorKit;

// The first-person controller. Here: the members the rifle drives and reads.
class FPSControllerKit : public Behaviour {
public:
    Ref<CharacterMotorKit> motorKit;
    Ref<Camera> GunView;
    float sensitivityXMult = 1;
    float sensitivityYMult = 1;
    bool Noise = false;
    Vector3 direction;
    Vector3 rotationDif;

    void Start() override;

    // An instant pitch kick of `val` degrees that then decays.
    void Stun(float val);
    // Switches the camera that draws the first-person rifle.
    void HideGun(bool visible);
    void CameraForceRotation(Vector3 axis);

    float stun() const { return stunY; }
    Vector3 cameraRotationOffset() const { return localCameraRotationOffset; }

    template <class B>
    static void Describe(B& b) {
        b.Field("motorKit", &FPSControllerKit::motorKit);
        b.Field("GunView", &FPSControllerKit::GunView);
        b.Field("sensitivityXMult", &FPSControllerKit::sensitivityXMult);
        b.Field("sensitivityYMult", &FPSControllerKit::sensitivityYMult);
        b.Field("Noise", &FPSControllerKit::Noise);
        b.Field("stunY", &FPSControllerKit::stunY);
        b.Field("direction", &FPSControllerKit::direction);
        b.Field("rotationDif", &FPSControllerKit::rotationDif);
        b.Field("localCameraRotationOffset", &FPSControllerKit::localCameraRotationOffset);
        b.Method("Stun", &FPSControllerKit::Stun);
        b.Method("HideGun", &FPSControllerKit::HideGun);
    }

private:
    float stunY = 0;
    Vector3 localCameraRotationOffset;
};

}  // namespace ls
