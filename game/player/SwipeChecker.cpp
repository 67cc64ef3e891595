#include "game/player/SwipeChecker.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void SwipeChecker::Update() {
    if (pressed) return;
    // A phone reports fingers, a desktop the mouse; this game runs on both.
    const bool touch = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
    if (touch || Input::GetMouseButtonDown(0)) {
        pressed = true;
        onSwipeEvent.Invoke();
    }
}

LS_COMPONENT(SwipeChecker);

}  // namespace ls
