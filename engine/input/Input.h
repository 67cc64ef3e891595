#pragma once
#include <string_view>

#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

namespace ls {

struct GamepadState {
    bool connected = false;
    float axes[static_cast<int>(GamepadAxis::Count)] = {};
    float axis(GamepadAxis a) const { return axes[static_cast<int>(a)]; }
};

// The devices as they are this frame (computed once at the start of the frame):
// - keys by KeyCode, mouse buttons 0-6, game-pad buttons as JoystickButton0-19;
// - axes "Horizontal", "Vertical" (A/D or arrows and W/S or arrows, eased with gravity and sensitivity 3
//   and snapping through 0 on reversal; the game pad's left stick), "Mouse X", "Mouse Y" (mouse movement
//   x 0.1; the right stick), "Mouse ScrollWheel" (wheel x 0.1);
// - buttons "Jump" (space, pad A), "Fire1" (left control, mouse 0, right trigger), "Fire2" (left alt,
//   mouse 1, left trigger), "Fire3" (left shift, mouse 2, pad X), "Submit" (return, pad A), "Cancel"
//   (escape, pad B);
// - touches with the origin at the bottom left.
struct Input {
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, bottom-left origin; z is 0.
    static Vector3 mousePosition();
    static Vector2 mousePositionDelta();
    static Vector2 mouseScrollDelta();

    // Unknown names log one error each and read as 0 / false.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Zeroes the eased axes (after a pause, so movement does not carry over).
    static void ResetInputAxes();

    static int touchCount();
    // Touch i of this frame, 0 to touchCount() - 1; a default touch outside that.
    static const Touch& GetTouch(int index);
    // With false only the first finger is reported.
    static inline bool multiTouchEnabled = true;

    static const GamepadState& gamepad();

    // Index of a named engine axis or button, -1 when there is none by that name.
    static int AxisIndex(std::string_view name);
    static int ButtonIndex(std::string_view name);
};

enum class CursorLockMode { None, Locked, Confined };

// The pointer as the window shows it: hidden or shown, free, held at the window's centre, or kept in the
// window. The window applies these every frame.
struct Cursor {
    static inline bool visible = true;
    static inline CursorLockMode lockState = CursorLockMode::None;
};

}  // namespace ls
