/*
 * Sums the held arrow keys into one world-space step per frame, scaled by frame time; opposite
 * keys cancel to zero, and then the position is left unwritten.
 */
#include "game/player/SimpleControllerKit.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/CnInputManager.h"

namespace ls {

void SimpleControllerKit::Update() {
    const float step = Speed * Time::deltaTime;
    Vector3 d;
    if (CnInputManager::GetKey(KeyCode::UpArrow)) d.z += step;
    if (CnInputManager::GetKey(KeyCode::DownArrow)) d.z -= step;
    if (CnInputManager::GetKey(KeyCode::LeftArrow)) d.x -= step;
    if (CnInputManager::GetKey(KeyCode::RightArrow)) d.x += step;
    if (d.x != 0 || d.z != 0) transform()->setPosition(transform()->position() + d);
}

LS_COMPONENT(SimpleControllerKit);

}  // namespace ls
