#pragma once
#include "engine/core/Component.h"

namespace ls {

// On the kill-shot camera of a bullet: once the bullet has struck, keeps the impact in view while the
// camera's "End" state pulls it back out of the victim, and gives the player's view and interface back
// when the camera goes.
class BulletCam : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Whether a kill-shot camera is on (riding its bullet or looking back at the impact).
    static bool Riding() { return riding_ > 0; }

private:
    static inline int riding_ = 0;
};

// Whether a shot camera has the view instead of the player: the kill-shot camera, or the action camera
// in a window it took the view for. The player's crosshair and hints are not drawn then.
bool ShotCameraHasView();

}  // namespace ls
