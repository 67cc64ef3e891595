/*
 * Builds an InputEvent from each call and hands it to the current InputSystem's queue through
 * Push. Nothing changes at the time of the call; the event waits in the queue. Named buttons and
 * axes are first resolved to an index through Input, and an unknown name queues nothing.
 */
#include "engine/input/InputInjector.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace ls {

void InputInjector::Push(const InputEvent& e) {
    // Without a running system the event is dropped silently.
    if (InputSystem* s = InputSystem::Get()) s->Queue(e);
}

void InputInjector::Key(KeyCode k, bool down) {
    Push(InputEvent::KeyEvent(k, down));
}
void InputInjector::MouseButton(int button, bool down) {
    // A number outside 0 to 6 is ignored. Mouse buttons travel as key events.
    if (button >= 0 && button < 7) Key(MouseButtonKey(button), down);
}

namespace {
// Fills what the value-carrying events need; key, down and phase keep their defaults. The id
// matters for the axis kinds, which use it as the axis index.
InputEvent Valued(InputEvent::Type t, Vector2 v, int id = 0) {
    InputEvent e;
    e.type = t;
    e.value = v;
    e.id = id;
    return e;
}
}  // namespace

void InputInjector::MoveMouse(Vector2 p) {
    Push(Valued(InputEvent::Type::MousePosition, p));
}
void InputInjector::MoveMouseBy(Vector2 d) {
    Push(Valued(InputEvent::Type::MouseDelta, d));
}
void InputInjector::Scroll(Vector2 d) {
    Push(Valued(InputEvent::Type::Scroll, d));
}
void InputInjector::TouchBegan(int id, Vector2 p) {
    Push(InputEvent::TouchEvent(id, TouchPhase::Began, p));
}
void InputInjector::TouchMoved(int id, Vector2 p) {
    Push(InputEvent::TouchEvent(id, TouchPhase::Moved, p));
}
void InputInjector::TouchEnded(int id) {
    Push(InputEvent::TouchEvent(id, TouchPhase::Ended, {}));
}
void InputInjector::TouchCanceled(int id) {
    Push(InputEvent::TouchEvent(id, TouchPhase::Canceled, {}));
}

bool InputInjector::Button(std::string_view name, bool down) {
    int i = Input::ButtonIndex(name);
    // The result tells whether the name is known, not whether the event was queued: without a
    // system this still returns true for a known name.
    if (i < 0) return false;
    InputEvent e;
    e.type = InputEvent::Type::Button;
    e.id = i;
    e.down = down;
    Push(e);
    return true;
}

bool InputInjector::SetAxis(std::string_view name, float value) {
    int i = Input::AxisIndex(name);
    if (i < 0) return false;
    // An axis value travels in x; y is just filler.
    Push(Valued(InputEvent::Type::Axis, {value, 0}, i));
    return true;
}

void InputInjector::GamepadAxisValue(GamepadAxis axis, float value) {
    Push(Valued(InputEvent::Type::GamepadAxis, {value, 0}, static_cast<int>(axis)));
}

void InputInjector::GamepadConnected(bool connected) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadConnected;
    // The down flag carries the connection state for this event type.
    e.down = connected;
    Push(e);
}

}  // namespace ls
