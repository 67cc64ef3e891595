/*
 * Turns SDL events into the engine's InputEvent list, appending to the caller's vector. Translate
 * picks a handler by event type; keyboard keys, mouse buttons and pad buttons all end in Key,
 * which reports only changes against the held_ table. Fingers, and the mouse when it plays a
 * finger, share the slots in fingers_, whose index is the finger number reported. Positions come
 * out in drawable pixels with y up, while SDL counts y down. ReleaseAll empties the held keys and
 * slots, so a real release arriving later finds nothing to end.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace ls {

namespace {
InputEvent Pointer(InputEvent::Type type, Vector2 v) {
    InputEvent e;
    e.type = type;
    e.value = v;
    return e;
}

// A button not listed becomes None, which Key drops.
KeyCode MouseKey(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT:
            return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE:
            return KeyCode::Mouse2;
        case SDL_BUTTON_X1:
            return KeyCode::Mouse3;
        case SDL_BUTTON_X2:
            return KeyCode::Mouse4;
        default:
            return KeyCode::None;
    }
}

// Sticks read -1 to 1 with y up; triggers 0 to 1.
float AxisValue(int axis, int16_t raw) {
    // The raw range is lopsided: -32768 / 32767 is slightly below -1, so it is clamped to -1.
    const float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return std::max(0.0f, v);
    // SDL's stick y grows downward: a raw -32768 on the left stick is clamped to -1 and comes out
    // as 1, fully up.
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) return -v;
    return v;
}

int EngineAxis(int sdlAxis) {
    switch (sdlAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return static_cast<int>(GamepadAxis::LeftX);
        case SDL_CONTROLLER_AXIS_LEFTY:
            return static_cast<int>(GamepadAxis::LeftY);
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return static_cast<int>(GamepadAxis::RightX);
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return static_cast<int>(GamepadAxis::RightY);
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return static_cast<int>(GamepadAxis::LeftTrigger);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return static_cast<int>(GamepadAxis::RightTrigger);
        default:
            return -1;
    }
}
}  // namespace

SdlInput::SdlInput(bool mouseTouch) : mouseTouch_(mouseTouch) {}

// SDL must still be running here, because the handles are closed through it.
SdlInput::~SdlInput() {
    for (void* c : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
}

// Runs of consecutive codes are mapped by offset first, then single keys by the switch; what
// matches neither gives None.
KeyCode SdlInput::KeyFromSdl(int32_t k) {
    // Printable keys share their ASCII codes (letters lower case) in both numberings.
    if (k >= 32 && k < 127) {
        // 'A' (65) becomes 'a' (97), so both cases reach the same key. A printable code for which
        // KeyCodeName has no name yields None.
        if (k >= 'A' && k <= 'Z') k += 'a' - 'A';
        return KeyCodeName(static_cast<KeyCode>(k)).empty() ? KeyCode::None : static_cast<KeyCode>(k);
    }
    // SDLK_F5 is 4 past SDLK_F1, so it gives F1 + 4. SDL leaves a gap between F12 and F13, hence
    // the separate run below.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    if (k >= SDLK_F13 && k <= SDLK_F15)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F13) + (k - SDLK_F13));
    // SDL numbers keypad 0 after keypad 9, so it is outside this run and handled in the switch.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_CLEAR:
            return KeyCode::Clear;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS:
            return KeyCode::KeypadEquals;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_NUMLOCKCLEAR:
            return KeyCode::Numlock;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK:
            return KeyCode::ScrollLock;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RGUI:
            return KeyCode::RightCommand;
        case SDLK_LGUI:
            return KeyCode::LeftCommand;
        case SDLK_MODE:
            return KeyCode::AltGr;
        case SDLK_HELP:
            return KeyCode::Help;
        case SDLK_PRINTSCREEN:
            return KeyCode::Print;
        case SDLK_SYSREQ:
            return KeyCode::SysReq;
        case SDLK_MENU:
            return KeyCode::Menu;
        default:
            return KeyCode::None;
    }
}

// Gives the button numbers that GamepadButtonKey takes, which differ from SDL's order after the
// first four: the left shoulder is 9 in SDL and 4 here. Buttons without a number give -1, and
// Translate ignores them.
int SdlInput::PadButtonFromSdl(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return 0;
        case SDL_CONTROLLER_BUTTON_B:
            return 1;
        case SDL_CONTROLLER_BUTTON_X:
            return 2;
        case SDL_CONTROLLER_BUTTON_Y:
            return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return 5;
        case SDL_CONTROLLER_BUTTON_BACK:
            return 6;
        case SDL_CONTROLLER_BUTTON_START:
            return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return 9;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return 10;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return 11;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return 12;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return 13;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return 14;
        default:
            return -1;
    }
}

// Presses and releases strictly alternate for each key code, because an event goes out only when
// held_ changes. Pad key codes carry no controller number, so all pads share one state per button.
void SdlInput::Key(KeyCode k, bool down, std::vector<InputEvent>& out) {
    if (k == KeyCode::None) return;
    const int i = static_cast<int>(k);
    if (held_[i] == down) return;  // key repeat, or a release whose press came before focus
    held_[i] = down;
    out.push_back(InputEvent::KeyEvent(k, down));
}

// Looks for the finger's existing slot first, so a finger keeps its number until it lifts. With
// fingers in slots 0 and 1, lifting the first and touching again gives 0 once more while the other
// stays 1. Returns -1 for an unknown finger when create is false, or when every slot is taken.
int SdlInput::FingerSlot(int64_t touchId, int64_t fingerId, bool create) {
    for (int i = 0; i < static_cast<int>(fingers_.size()); ++i)
        if (fingers_[i].used && fingers_[i].touch == touchId && fingers_[i].id == fingerId) return i;
    if (!create) return -1;
    // The lowest free number, as touch screens number fingers.
    for (int i = 0; i < static_cast<int>(fingers_.size()); ++i)
        if (!fingers_[i].used) {
            fingers_[i] = {true, touchId, fingerId, {}};
            return i;
        }
    return -1;
}

// Rescans every joystick and skips those already open, so it can be called repeatedly. The
// connected event goes out whenever at least one pad is open, even if this call opened none.
int SdlInput::OpenControllers(std::vector<InputEvent>& out) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The index i shifts as devices come and go; the instance id stays with the device and is
        // what the removal event carries.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (std::find(controllerIds_.begin(), controllerIds_.end(), id) != controllerIds_.end()) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            // The two lists grow together, so the same index in both means the same pad;
            // ControllerRemoved relies on this.
            controllers_.push_back(c);
            controllerIds_.push_back(id);
        }
    }
    if (!controllers_.empty()) {
        InputEvent e;
        e.type = InputEvent::Type::GamepadConnected;
        e.down = true;
        out.push_back(e);
    }
    return controllerCount();
}

// Goes through Key for held keys, so each gets a normal release event and its held_ entry is
// cleared.
void SdlInput::ReleaseAll(std::vector<InputEvent>& out) {
    for (int i = 0; i < kKeyCodeCount; ++i)
        if (held_[i]) Key(static_cast<KeyCode>(i), false, out);
    for (int i = 0; i < static_cast<int>(fingers_.size()); ++i)
        if (fingers_[i].used) {
            // Canceled rather than Ended tells the receiver that the finger did not lift by
            // itself. No new position is known, so the last stored one is sent.
            out.push_back(InputEvent::TouchEvent(i, TouchPhase::Canceled, fingers_[i].position));
            fingers_[i].used = false;
        }
    // Without this reset, the next release of the left button would end a touch in a slot already
    // freed.
    mouseFingerDown_ = false;
    mouseFingerSlot_ = -1;
}

namespace {
// Scales window coordinates to drawable pixels and flips y. With both scales 2 and a drawable
// height of 1200, the point (50, 100) becomes (100, 1000).
Vector2 ToScreen(const PointerSpace& s, float x, float y) {
    return Vector2(x * s.scaleX, static_cast<float>(s.drawableHeight) - y * s.scaleY);
}
}  // namespace

void SdlInput::MouseMotion(const SDL_Event& e, const PointerSpace& s, std::vector<InputEvent>& out) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // a finger, reported as itself
    // In relative mode only the movement is reported: y is negated to point up, and no position or
    // touch event follows.
    if (s.relative) {
        out.push_back(
            Pointer(InputEvent::Type::MouseDelta, {e.motion.xrel * s.scaleX, -e.motion.yrel * s.scaleY}));
        return;
    }
    const Vector2 p = ToScreen(s, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    out.push_back(Pointer(InputEvent::Type::MousePosition, p));
    if (mouseFingerDown_ && mouseFingerSlot_ >= 0) {
        // Stored so that ReleaseAll can cancel the touch where the pointer last was.
        fingers_[mouseFingerSlot_].position = p;
        out.push_back(InputEvent::TouchEvent(mouseFingerSlot_, TouchPhase::Moved, p));
    }
}

void SdlInput::MouseButton(const SDL_Event& e, const PointerSpace& s, std::vector<InputEvent>& out) {
    if (e.button.which == SDL_TOUCH_MOUSEID) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const Vector2 p = ToScreen(s, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    // The position goes out before the button, so whoever reads the events in order sees the press
    // at the place clicked. In relative mode no position is sent.
    if (!s.relative) out.push_back(Pointer(InputEvent::Type::MousePosition, p));
    Key(MouseKey(e.button.button), down, out);
    if (!mouseTouch_ || e.button.button != SDL_BUTTON_LEFT) return;
    // The left button as finger 0 of a touch screen.
    if (down && !mouseFingerDown_) {
        // The pair -1, -1 marks the mouse in the finger table. It gets number 0 unless a real
        // finger holds that slot. If the table is full, mouseFingerDown_ stays false and the later
        // release sends no touch event.
        mouseFingerSlot_ = FingerSlot(-1, -1, true);
        if (mouseFingerSlot_ >= 0) {
            mouseFingerDown_ = true;
            fingers_[mouseFingerSlot_].position = p;
            out.push_back(InputEvent::TouchEvent(mouseFingerSlot_, TouchPhase::Began, p));
        }
    } else if (!down && mouseFingerDown_) {
        out.push_back(InputEvent::TouchEvent(mouseFingerSlot_, TouchPhase::Ended, p));
        fingers_[mouseFingerSlot_].used = false;
        mouseFingerDown_ = false;
        mouseFingerSlot_ = -1;
    }
}

void SdlInput::Touch(const SDL_Event& e, const PointerSpace& s, std::vector<InputEvent>& out) {
    // Finger coordinates are fractions of the window.
    const Vector2 p(e.tfinger.x * static_cast<float>(s.drawableWidth),
                    (1.0f - e.tfinger.y) * static_cast<float>(s.drawableHeight));
    // Only a finger going down may take a slot. Motion or lift of a finger that ReleaseAll has
    // already canceled finds none and is dropped.
    const int slot = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
    if (slot < 0) return;
    fingers_[slot].position = p;
    const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                             : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                      : TouchPhase::Moved;
    out.push_back(InputEvent::TouchEvent(slot, phase, p));
    // Freed only after its last event is queued, so the next finger can take the number.
    if (phase == TouchPhase::Ended) fingers_[slot].used = false;
}

void SdlInput::ControllerRemoved(const SDL_Event& e, std::vector<InputEvent>& out) {
    auto it = std::find(controllerIds_.begin(), controllerIds_.end(), e.cdevice.which);
    if (it == controllerIds_.end()) return;
    // The index is worked out before either list is changed, because the handle and the id must be
    // removed from the same place.
    const size_t i = static_cast<size_t>(it - controllerIds_.begin());
    SDL_GameControllerClose(static_cast<SDL_GameController*>(controllers_[i]));
    controllers_.erase(controllers_.begin() + static_cast<long>(i));
    controllerIds_.erase(it);
    // While another pad remains open, no disconnect event is sent and the held buttons stay as
    // they are.
    if (!controllers_.empty()) return;
    InputEvent c;
    c.type = InputEvent::Type::GamepadConnected;
    c.down = false;
    out.push_back(c);
    // Clears the table directly, so no key releases are queued, only the disconnect event above. A
    // button left marked as held would make Key swallow its first press after a pad is
    // reconnected.
    for (int b = 0; b < 20; ++b) held_[static_cast<int>(GamepadButtonKey(b))] = false;
}

void SdlInput::Translate(const SDL_Event& e, const PointerSpace& s, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key alone would not stop every repeat: after ReleaseAll a key still physically down
            // is marked as up, and its repeats would pass as new presses.
            if (!e.key.repeat) Key(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN, out);
            return;
        case SDL_MOUSEMOTION:
            return MouseMotion(e, s, out);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return MouseButton(e, s, out);
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // A flipped wheel reports its amounts negated, so a y of 1 becomes -1 here and the
            // sign no longer depends on the system's scroll setting.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            out.push_back(Pointer(InputEvent::Type::Scroll, {flip * static_cast<float>(e.wheel.x),
                                                             flip * static_cast<float>(e.wheel.y)}));
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return Touch(e, s, out);
        case SDL_CONTROLLERDEVICEADDED:
            OpenControllers(out);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            return ControllerRemoved(e, out);
        case SDL_CONTROLLERAXISMOTION: {
            const int axis = EngineAxis(e.caxis.axis);
            if (axis < 0) return;
            InputEvent a;
            a.type = InputEvent::Type::GamepadAxis;
            a.id = axis;
            // AxisValue takes SDL's axis number, not the engine's, because it compares against SDL
            // constants. The reading travels in x, and y is unused.
            a.value = {AxisValue(e.caxis.axis, e.caxis.value), 0};
            out.push_back(a);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int b = PadButtonFromSdl(e.cbutton.button);
            // Pad buttons become key codes, so they share the change check with the keyboard and
            // mouse buttons.
            if (b >= 0) Key(GamepadButtonKey(b), e.type == SDL_CONTROLLERBUTTONDOWN, out);
            return;
        }
        default:
            return;
    }
}

}  // namespace ls
