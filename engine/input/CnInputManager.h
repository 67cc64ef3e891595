#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace ls {

// An axis written by an on-screen control (a stick, a look pad). What it is set to during a frame is read
// from the start of the next frame on, like a device. Registered while it lives, under its name. A delta
// axis (a look pad) sums what is added during a frame and reads 0 in a frame nothing was added, like the
// mouse's movement.
class VirtualAxis {
public:
    explicit VirtualAxis(std::string name, bool delta = false);
    ~VirtualAxis();
    VirtualAxis(const VirtualAxis&) = delete;
    VirtualAxis& operator=(const VirtualAxis&) = delete;

    const std::string& name() const { return name_; }
    void Update(float value) { pending_ = value; }
    void Add(float delta) { pending_ += delta; }
    // The value of this frame.
    float value() const { return value_; }

private:
    friend class CnInputManager;
    std::string name_;
    float pending_ = 0, value_ = 0;
    bool delta_ = false;
};

// A button written by an on-screen control, under a button name or a key code. Presses and releases made
// during a frame are read from the start of the next one; a press and release within one frame still
// reads as down and up.
class VirtualButton {
public:
    explicit VirtualButton(std::string name);
    explicit VirtualButton(KeyCode key);
    ~VirtualButton();
    VirtualButton(const VirtualButton&) = delete;
    VirtualButton& operator=(const VirtualButton&) = delete;

    const std::string& name() const { return name_; }
    KeyCode key() const { return key_; }
    void Press();
    void Release();

    bool GetButton() const { return held_; }
    bool GetButtonDown() const { return down_; }
    bool GetButtonUp() const { return up_; }

private:
    friend class CnInputManager;
    std::string name_;
    KeyCode key_ = KeyCode::None;
    bool pendingHeld_ = false, pressed_ = false, released_ = false;
    bool held_ = false, down_ = false, up_ = false;
};

// The on-screen control package: on-screen controls merged with the keyboard, mouse and game pad under
// the same axis, button and key names. A name read here is held when a device or any on-screen control
// holds it; an axis gives the value pushed furthest. Touches and the cursor are the devices' (Input,
// Cursor).
class CnInputManager {
public:
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static int touchCount() { return Input::touchCount(); }
    static const Touch& GetTouch(int index) { return Input::GetTouch(index); }

    // Controls register while they exist (their constructors and destructors do this).
    static void RegisterVirtualAxis(VirtualAxis* axis);
    static void UnregisterVirtualAxis(VirtualAxis* axis);
    static void RegisterVirtualButton(VirtualButton* button);
    static void UnregisterVirtualButton(VirtualButton* button);
    static bool AxisExists(std::string_view name);

    // The on-screen controls alone, without the devices: for callers that read the mouse and the pads
    // their own way (the mouse looks only while the cursor is locked).
    static float GetVirtualAxis(std::string_view name);
    static bool GetVirtualButton(std::string_view name);
    static bool GetVirtualButtonDown(std::string_view name);
    static bool ButtonExists(std::string_view name);

private:
    friend class InputSystem;
    // Takes this frame's values of every control (start of frame).
    static void Latch();
    static float Axis(std::string_view name, bool raw);
};

}  // namespace ls
