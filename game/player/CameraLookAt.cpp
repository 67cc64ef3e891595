/*
 * Re-aims every frame at the target's current position; without one, rotation stays.
 */
#include "game/player/CameraLookAt.h"

namespace ls {

void CameraLookAt::Update() {
    if (GameObject* t = target.get()) transform()->LookAt(t->transform()->position());
}

LS_COMPONENT(CameraLookAt);

}  // namespace ls
