#include "game/player/FPSControllerKit.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/player/CharacterMotorKit.h"

namespace ls {

void FPSControllerKit::Start() {
    motorKit = GetComponent<CharacterMotorKit>();
}

void FPSControllerKit::Stun(float val) {
    stunY = val;
}

void FPSControllerKit::HideGun(bool visible) {
    if (Camera* c = GunView.get()) c->setEnabled(visible);
}

void FPSControllerKit::CameraForceRotation(Vector3 axis) {
    localCameraRotationOffset = axis;
}

LS_COMPONENT(FPSControllerKit);

}  // namespace ls
