/*
 * Answers static input queries by forwarding them to the current InputSystem, and gives false,
 * zero or a default object when there is none. Named reads first turn the name into an index; a
 * name without one is logged and reads as 0 or false. Touch reads go through the multi-touch
 * switch, and a world reset puts that switch and the cursor settings back to their defaults.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/WorldReset.h"
#include "engine/input/InputSystem.h"

namespace ls {

namespace {
const InputSystem* Sys() {
    return InputSystem::Get();
}

void ReportUnknown(const char* what, std::string_view name) {
    // One list serves axes and buttons and is not cleared by a world reset, so a name is logged
    // once per process, whichever kind was asked for first.
    static std::vector<std::string> told;
    if (std::find(told.begin(), told.end(), name) != told.end()) return;
    told.emplace_back(name);
    Debug::LogError(std::string(what) + " " + std::string(name) + " is not set up");
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    return Sys() && Sys()->Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Sys() && Sys()->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Sys() && Sys()->KeyUp(key);
}
bool Input::anyKey() {
    return Sys() && Sys()->anyKey();
}
bool Input::anyKeyDown() {
    return Sys() && Sys()->anyKeyDown();
}

bool Input::GetMouseButton(int b) {
    // The range test comes before the key mapping, so a number outside 0 to 6 reads as not
    // pressed.
    return b >= 0 && b < 7 && GetKey(MouseButtonKey(b));
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 7 && GetKeyDown(MouseButtonKey(b));
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 7 && GetKeyUp(MouseButtonKey(b));
}
Vector3 Input::mousePosition() {
    return Sys() ? Vector3(Sys()->mousePosition()) : Vector3::zero();
}
Vector2 Input::mousePositionDelta() {
    return Sys() ? Sys()->mouseDelta() : Vector2::zero();
}
Vector2 Input::mouseScrollDelta() {
    return Sys() ? Sys()->scrollDelta() : Vector2::zero();
}

float Input::GetAxis(std::string_view name) {
    int i = AxisIndex(name);
    if (i < 0) return ReportUnknown("Input Axis", name), 0.0f;
    return Sys() ? Sys()->Axis(i, false) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    int i = AxisIndex(name);
    if (i < 0) return ReportUnknown("Input Axis", name), 0.0f;
    return Sys() ? Sys()->Axis(i, true) : 0.0f;
}
bool Input::GetButton(std::string_view name) {
    int i = ButtonIndex(name);
    if (i < 0) return ReportUnknown("Input Button", name), false;
    return Sys() && Sys()->Button(i);
}
bool Input::GetButtonDown(std::string_view name) {
    int i = ButtonIndex(name);
    if (i < 0) return ReportUnknown("Input Button", name), false;
    return Sys() && Sys()->ButtonDown(i);
}
bool Input::GetButtonUp(std::string_view name) {
    int i = ButtonIndex(name);
    if (i < 0) return ReportUnknown("Input Button", name), false;
    return Sys() && Sys()->ButtonUp(i);
}
void Input::ResetInputAxes() {
    if (InputSystem* s = InputSystem::Get()) s->ResetAxes();
}

int Input::touchCount() {
    if (!Sys()) return 0;
    // With multi-touch off, three fingers count as 1 and no finger still counts as 0.
    return multiTouchEnabled ? Sys()->touchCount() : std::min(1, Sys()->touchCount());
}
const Touch& Input::GetTouch(int index) {
    static const Touch none{};
    // Tests against the switched count, so index 1 gives the default touch while multi-touch is
    // off. Without a system the count is 0, so the line below is not reached with a null system.
    // The static keeps the returned reference valid.
    if (index < 0 || index >= touchCount()) return none;
    return Sys()->touch(index);
}
const GamepadState& Input::gamepad() {
    static const GamepadState none{};
    return Sys() ? Sys()->gamepad() : none;
}

namespace {
// Initialising this constant registers the callback before the world runs. The settings are static
// and outlive a world, so without the reset a locked cursor would carry over into the next one.
const bool kReset = RegisterWorldReset([] {
    Input::multiTouchEnabled = true;
    Cursor::visible = true;
    Cursor::lockState = CursorLockMode::None;
});
}  // namespace

}  // namespace ls
