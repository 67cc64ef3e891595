/*
 * Hands out the main camera after disabling the look and input controllers found above it; nothing
 * here switches them on again.
 */
#include "game/player/PlayerView.h"

#include "engine/render/Camera.h"
#include "game/player/FPSControllerKit.h"
#include "game/player/FPSInputControllerKit.h"

namespace ls {

Camera* TakeOverPlayerView() {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    if (auto* look = cam->GetComponentInParent<FPSControllerKit>()) look->setEnabled(false);
    if (auto* input = cam->GetComponentInParent<FPSInputControllerKit>()) input->setEnabled(false);
    return cam;
}

}  // namespace ls
