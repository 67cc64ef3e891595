#pragma once
#include "engine/core/Component.h"

namespace ls {

// On the kill-shot camera of a bullet: once the bullet has struck, keeps the impact in view while the
// camera's "End" state pulls it back out of the victim, and gives the player's view and interface back
// when the camera goes.
class BulletCam : public Behaviour {
public:
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace ls
