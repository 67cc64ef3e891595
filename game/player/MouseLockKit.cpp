/*
 * Keeps the stored flag, the pointer's visibility and its lock state in step through one setter.
 */
#include "game/player/MouseLockKit.h"

#include "engine/input/Input.h"

namespace ls {

void MouseLockKit::SetMouseLocked(bool locked) {
    mouseLocked = locked;
    Cursor::visible = !locked;
    Cursor::lockState = Cursor::visible ? CursorLockMode::None : CursorLockMode::Locked;
}

}  // namespace ls
