#include "engine/input/MouseLook.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/reflect/TypeBuilder.h"

namespace ls {

void MouseLook::Start() {
    // Carry on from the pose the scene gave. Engine pitch is positive downward; ours is positive upward.
    const Vector3 e = transform()->rotation().eulerAngles();
    yaw_ = e.y;
    pitch_ = -(e.x > 180 ? e.x - 360 : e.x);
}

void MouseLook::Update() {
    Vector2 turn;  // degrees: x yaw to the right, y pitch upward
    if (Input::GetMouseButton(1) || Cursor::lockState == CursorLockMode::Locked)
        turn += Input::mousePositionDelta() * mouseSensitivity;
    const GamepadState& pad = Input::gamepad();
    turn += Vector2(pad.axis(GamepadAxis::RightX), pad.axis(GamepadAxis::RightY)) *
            (stickSpeed * Time::deltaTime);
    if (Input::touchCount() == 1) {
        const Touch& t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Moved) turn -= t.deltaPosition * touchSensitivity;  // drag the view along
    }
    if (!std::isfinite(turn.x) || !std::isfinite(turn.y) || (turn.x == 0 && turn.y == 0)) return;
    yaw_ = Mathf::Repeat(yaw_ + turn.x, 360);
    pitch_ = Mathf::Clamp(pitch_ + turn.y, std::fmin(minPitch, maxPitch), std::fmax(minPitch, maxPitch));
    transform()->setRotation(Quaternion::Euler(-pitch_, yaw_, 0));
}

LS_COMPONENT(MouseLook);

}  // namespace ls
