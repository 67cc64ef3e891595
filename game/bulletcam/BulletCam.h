#pragma once
#include "engine/core/Component.h"

namespace ls {

// On the kill-shot camera of a bullet: gives the player's view and interface back when the camera goes.
class BulletCam : public Behaviour {
public:
    void OnDestroy() override;
};

}  // namespace ls
