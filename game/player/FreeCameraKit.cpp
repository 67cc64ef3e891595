/*
 * Adds a frame-time-scaled step along the object's own axes, so Speed is in units per second: at
 * 10, a forward axis of 1 with the boost gives 20.
 */
#include "game/player/FreeCameraKit.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/CnInputManager.h"

namespace ls {

void FreeCameraKit::Update() {
    Transform* t = transform();
    const Vector3 dir = t->forward() * CnInputManager::GetAxis("Vertical") +
                        t->right() * CnInputManager::GetAxis("Horizontal");
    const float boost = CnInputManager::GetKey(KeyCode::LeftShift) ? 2.0f : 1.0f;
    t->setPosition(t->position() + dir * (Speed * boost * Time::deltaTime));
}

LS_COMPONENT(FreeCameraKit);

}  // namespace ls
