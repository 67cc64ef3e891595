#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

namespace ls {

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// One thing a device (or a script, or a test) reports. Events queued during a frame take effect together
// at the start of the next one.
struct InputEvent {
    enum class Type : uint8_t {
        Key,            // key (keyboard, mouse button or game-pad button) goes down or up
        MousePosition,  // pointer moved to `value` (pixels, bottom-left origin)
        MouseDelta,     // pointer moved by `value` (also while the cursor is locked)
        Scroll,         // wheel turned by `value` (y: away from the user is positive)
        Touch,          // finger `id` in `phase` (Began, Moved, Ended, Canceled) at `value`
        GamepadAxis,    // axis `id` now reads value.x (sticks -1 to 1, y up; triggers 0 to 1)
        GamepadConnected,
        Button,  // named engine button `id` (Input::ButtonIndex) held or released, as a device would
        Axis,    // named engine axis `id` (Input::AxisIndex) held at value.x until set again
    };
    Type type = Type::Key;
    bool down = false;
    KeyCode key = KeyCode::None;
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 value;

    static InputEvent KeyEvent(KeyCode k, bool down) {
        InputEvent e;
        e.type = Type::Key;
        e.key = k;
        e.down = down;
        return e;
    }
    static InputEvent TouchEvent(int fingerId, TouchPhase phase, Vector2 pos) {
        InputEvent e;
        e.type = Type::Touch;
        e.id = fingerId;
        e.phase = phase;
        e.value = pos;
        return e;
    }
};

// A source of device events (the window's keyboard, mouse, touch screen and game pads). Polled once at
// the start of every frame, on the main thread.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace ls
