/*
 * Turns one frame's input events into the settled state the game reads. BeginFrame clears last
 * frame's one-shot flags, applies queued, device and script events in that order, then derives the
 * named buttons and axes from the result. Raw state (keys_, gamepad_, the injected arrays) carries
 * over between frames, while buttons_, axis_ and seen_ are worked out again at the end. Input
 * still held when a hold of the world ends is marked ignored before new events arrive, and stays
 * hidden until it is let go.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/CnInputManager.h"
#include "engine/input/InputScript.h"

namespace ls {

InputSystem* InputSystem::current_ = nullptr;

namespace {

constexpr int kHorizontal = 0, kVertical = 1, kMouseX = 2, kMouseY = 3, kScroll = 4;
// Order must match the index constants above, because AxisIndex returns a position in this table
// and FinishFrame writes axis_ by those constants.
constexpr const char* kAxisNames[InputSystem::kAxisCount] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y",
                                                             "Mouse ScrollWheel"};
// Units per second: a held key takes a third of a second to ease from 0 to 1, and as long to fall
// back.
constexpr float kAxisGravity = 3.0f, kAxisSensitivity = 3.0f;
constexpr float kMouseSensitivity = 0.1f;
constexpr float kStickDeadZone = 0.19f;
// Degrees-per-unit scale of look axes is the game's; a full right stick gives this many units per second,
// about what a brisk mouse gives at 60 frames per second.
constexpr float kStickLookRate = 15.0f;
constexpr float kTriggerPressed = 0.5f;
constexpr float kTapInterval = 0.5f, kTapRadius = 40.0f;

// Keys, pad button and trigger are alternatives: one of them is enough to hold the button.
struct ButtonDef {
    const char* name;
    KeyCode keys[3];
    KeyCode pad;          // a game-pad button, or None
    GamepadAxis trigger;  // a trigger read as a button, or Count for none
};
constexpr ButtonDef kButtons[InputSystem::kButtonCount] = {
    {"Jump", {KeyCode::Space, KeyCode::None, KeyCode::None}, GamepadButtonKey(0), GamepadAxis::Count},
    {"Fire1",
     {KeyCode::LeftControl, KeyCode::Mouse0, KeyCode::None},
     KeyCode::None,
     GamepadAxis::RightTrigger},
    {"Fire2", {KeyCode::LeftAlt, KeyCode::Mouse1, KeyCode::None}, KeyCode::None, GamepadAxis::LeftTrigger},
    {"Fire3", {KeyCode::LeftShift, KeyCode::Mouse2, KeyCode::None}, GamepadButtonKey(2), GamepadAxis::Count},
    {"Submit",
     {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::None},
     GamepadButtonKey(0),
     GamepadAxis::Count},
    {"Cancel", {KeyCode::Escape, KeyCode::None, KeyCode::None}, GamepadButtonKey(1), GamepadAxis::Count},
};

InputSystem::BackendFactory& Factory() {
    static InputSystem::BackendFactory f;
    return f;
}

// Rescales what lies past the dead zone to start at 0, so the value does not jump at the edge:
// 0.595 gives (0.595 - 0.19) / 0.81 = 0.5, and -1 stays -1.
float DeadZone(float v) {
    float a = std::fabs(v);
    if (a < kStickDeadZone) return 0.0f;
    return std::copysign(std::fmin(1.0f, (a - kStickDeadZone) / (1.0f - kStickDeadZone)), v);
}

// Devices under one name: the one pushed furthest wins.
float Strongest(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

}  // namespace

std::unique_ptr<InputScript>& detail::PendingInputScript() {
    static std::unique_ptr<InputScript> s;
    return s;
}

// The newest system becomes current, and the static cursor and touch settings are reset so a
// previous world's choices do not carry over.
InputSystem::InputSystem(World& world) : world_(world) {
    current_ = this;
    Cursor::visible = true;
    Cursor::lockState = CursorLockMode::None;
    Input::multiTouchEnabled = true;
    pending_.reserve(64);
    working_.reserve(64);
    if (!world.options().headless && Factory()) backend_ = Factory()(world);
    if (detail::PendingInputScript()) script_ = std::move(detail::PendingInputScript());
}

InputSystem::~InputSystem() {
    // A newer system may already have replaced this one; clearing current_ then would unhook it.
    if (current_ == this) current_ = nullptr;
}

void InputSystem::SetBackendFactory(BackendFactory f) {
    Factory() = std::move(f);
}
void InputSystem::SetScript(std::unique_ptr<InputScript> script) {
    script_ = std::move(script);
}

void InputSystem::BeginFrame() {
    StartFrame();
    // Comes before this frame's events, so it judges what was held up to last frame; a release
    // arriving now then ends the ignoring.
    if (world_.holdJustEnded()) IgnoreWhatIsHeld();
    // working_ is empty here, so the swap empties pending_ too. An event queued while the loop
    // below runs lands in pending_ for the next frame and cannot disturb the iteration.
    working_.swap(pending_);
    if (backend_) backend_->Poll(working_);
    if (script_) script_->Feed(working_);
    for (const InputEvent& e : working_) Apply(e);
    working_.clear();
    FinishFrame();
}

void InputSystem::StartFrame() {
    for (uint8_t& k : keys_) k &= kHeld | kIgnored;
    anyDown_ = false;
    mouseDelta_ = scroll_ = Vector2::zero();
    std::fill(std::begin(injectedDown_), std::end(injectedDown_), false);

    // Fingers lifted last frame are gone; the rest rest until an event says otherwise.
    int n = 0;
    // Compacts in place: n never passes i, so a slot is copied out before it can be overwritten,
    // and the order of the surviving touches is kept.
    for (int i = 0; i < touchCount_; ++i) {
        TouchSlot s = touches_[i];
        if (s.t.phase == TouchPhase::Ended || s.t.phase == TouchPhase::Canceled) continue;
        s.beganThisFrame = false;
        s.t.deltaPosition = Vector2::zero();
        if (s.endPending) {
            // A finger that came down and went up within one frame: Began was seen, now it ends.
            s.endPending = false;
            s.t.phase = s.pendingPhase;
        } else {
            s.t.phase = TouchPhase::Stationary;
        }
        touches_[n++] = s;
    }
    touchCount_ = n;
}

void InputSystem::IgnoreWhatIsHeld() {
    // Assigning kIgnored alone drops the other bits, so the key reads as up without a KeyUp.
    // heldCount_ must then be 0, since no key keeps kHeld.
    for (uint8_t& k : keys_)
        if (k & kHeld) k = kIgnored;
    heldCount_ = 0;
    for (int b = 0; b < kButtonCount; ++b) {
        injectedIgnored_[b] = injectedHeld_[b];
        injectedHeld_[b] = false;
        buttons_[b] = {};  // let go without an "up"
    }
    for (int t = 0; t < 2; ++t)
        triggerIgnored_[t] =
            gamepad_.axis(t == 0 ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger) >= kTriggerPressed;
    for (int a = 0; a < kStickAxes; ++a) stickIgnored_[a] = DeadZone(gamepad_.axes[a]) != 0;
    ignoredFingerCount_ = 0;
    for (int i = 0; i < touchCount_; ++i) ignoredFingers_[ignoredFingerCount_++] = touches_[i].t.fingerId;
    touchCount_ = 0;
}

bool InputSystem::Ignored(int fingerId) const {
    for (int i = 0; i < ignoredFingerCount_; ++i)
        if (ignoredFingers_[i] == fingerId) return true;
    return false;
}

InputSystem::TouchSlot* InputSystem::FindTouch(int fingerId) {
    // Only a finger still down: one lifted this frame may come down again as a new touch.
    for (int i = 0; i < touchCount_; ++i) {
        TouchSlot& s = touches_[i];
        if (s.t.fingerId == fingerId && s.t.phase != TouchPhase::Ended && s.t.phase != TouchPhase::Canceled &&
            !s.endPending)
            return &s;
    }
    return nullptr;
}

// Keeps heldCount_ equal to the number of kHeld bits by counting real changes; a repeated down or
// up does nothing. A press and release in one frame leaves both edges: 0 becomes 3 (held, down),
// then 6 (down, up), and StartFrame clears it.
void InputSystem::ApplyKey(KeyCode k, bool down) {
    const int i = static_cast<int>(k);
    if (i <= 0 || i >= kKeyCodeCount) return;
    uint8_t& b = keys_[i];
    if (b & kIgnored) {
        if (!down) b = 0;  // let go: the next press counts
        return;
    }
    if (down && !(b & kHeld)) {
        b |= kHeld | kDown;
        ++heldCount_;
        anyDown_ = true;
    } else if (!down && (b & kHeld)) {
        b = static_cast<uint8_t>((b & ~kHeld) | kUp);
        --heldCount_;
    }
}

void InputSystem::ApplyTouch(const InputEvent& e) {
    if (Ignored(e.id)) {
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
            for (int i = 0; i < ignoredFingerCount_; ++i)
                if (ignoredFingers_[i] == e.id) {
                    ignoredFingers_[i] = ignoredFingers_[ignoredFingerCount_ - 1];
                    --ignoredFingerCount_;
                    break;
                }
        return;
    }
    const float now = Time::unscaledTime;
    TouchSlot* s = FindTouch(e.id);
    const bool live = s != nullptr;
    switch (e.phase) {
        case TouchPhase::Began:
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!live) {
                // A move from an unknown finger also starts a touch, while a resting one does not.
                // With kMaxTouches slots in use the finger is dropped, though a later move can
                // still start it.
                if (touchCount_ >= kMaxTouches || e.phase == TouchPhase::Stationary) return;
                TouchSlot& n = touches_[touchCount_++];
                n = TouchSlot{};
                n.t.fingerId = e.id;
                n.t.position = e.value;
                n.t.phase = TouchPhase::Began;
                // lastTapTime_ is negative until a first finger lifts. After a lift at 1.0 s at
                // (100, 100), a touch at 1.3 s at (120, 100) is 0.3 s and 20 units away, so its
                // tapCount is one more than the last.
                const bool again = lastTapTime_ >= 0 && now - lastTapTime_ <= kTapInterval &&
                                   Vector2::Distance(lastTapPosition_, e.value) <= kTapRadius;
                n.t.tapCount = again ? lastTapCount_ + 1 : 1;
                n.lastChange = now;
                n.beganThisFrame = true;
                return;
            }
            if (e.phase == TouchPhase::Stationary || e.value == s->t.position) return;
            s->t.deltaPosition += e.value - s->t.position;
            s->t.position = e.value;
            s->t.deltaTime = now - s->lastChange;
            s->lastChange = now;
            // A new touch keeps Began for its whole first frame, even if it has already moved.
            if (!s->beganThisFrame) s->t.phase = TouchPhase::Moved;
            return;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!live) return;
            if (e.phase == TouchPhase::Ended) {
                lastTapTime_ = now;
                lastTapPosition_ = s->t.position;
                lastTapCount_ = s->t.tapCount;
            }
            // Ending at once would hide Began from the game, so the end waits for the next
            // StartFrame to apply it.
            if (s->beganThisFrame) {
                s->endPending = true;
                s->pendingPhase = e.phase;
            } else {
                s->t.phase = e.phase;
                s->t.deltaTime = now - s->lastChange;
            }
            return;
    }
}

void InputSystem::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::Key:
            ApplyKey(e.key, e.down);
            break;
        case InputEvent::Type::MousePosition:
            mouseDelta_ += e.value - mousePosition_;
            mousePosition_ = e.value;
            break;
        case InputEvent::Type::MouseDelta:
            mouseDelta_ += e.value;
            if (Cursor::lockState != CursorLockMode::Locked) mousePosition_ += e.value;
            break;
        case InputEvent::Type::Scroll:
            scroll_ += e.value;
            break;
        case InputEvent::Type::Touch:
            ApplyTouch(e);
            break;
        case InputEvent::Type::GamepadAxis:
            if (e.id >= 0 && e.id < static_cast<int>(GamepadAxis::Count)) {
                const bool trigger = e.id >= static_cast<int>(GamepadAxis::LeftTrigger);
                gamepad_.axes[e.id] = std::clamp(e.value.x, trigger ? 0.0f : -1.0f, 1.0f);
                gamepad_.connected = true;
            }
            break;
        case InputEvent::Type::GamepadConnected:
            gamepad_.connected = e.down;
            if (!e.down) {
                std::fill(std::begin(gamepad_.axes), std::end(gamepad_.axes), 0.0f);
                // Releasing through ApplyKey gives held pad buttons their KeyUp, lowers heldCount_
                // and lifts their ignore mark.
                for (int b = 0; b < 20; ++b) ApplyKey(GamepadButtonKey(b), false);
            }
            break;
        case InputEvent::Type::Button:
            if (e.id >= 0 && e.id < kButtonCount) {
                if (injectedIgnored_[e.id]) {
                    injectedIgnored_[e.id] = e.down;
                    break;
                }
                if (e.down && !injectedHeld_[e.id]) injectedDown_[e.id] = true;
                injectedHeld_[e.id] = e.down;
            }
            break;
        case InputEvent::Type::Axis:
            if (e.id >= 0 && e.id < kAxisCount) {
                // Never unset, so a script ends an axis by setting it to 0, which adds nothing in
                // Strongest.
                injectedAxisSet_[e.id] = true;
                injectedAxis_[e.id] = e.value.x;
            }
            break;
    }
}

// Runs after the last event, since it finds edges by comparing the combined state with last
// frame's. With Space and pad button 0 both down, releasing one gives Jump no up.
void InputSystem::FinishFrame() {
    for (int b = 0; b < kButtonCount; ++b) {
        const ButtonDef& def = kButtons[b];
        bool held = injectedHeld_[b], tapped = injectedDown_[b];
        for (KeyCode k : def.keys) {
            held = held || Key(k);
            tapped = tapped || KeyDown(k);
        }
        if (def.pad != KeyCode::None) {
            held = held || Key(def.pad);
            tapped = tapped || KeyDown(def.pad);
        }
        if (def.trigger != GamepadAxis::Count) {
            bool& ignored = triggerIgnored_[def.trigger == GamepadAxis::LeftTrigger ? 0 : 1];
            // This is where a trigger's ignore mark is cleared, so each trigger needs an entry in
            // kButtons; without one it would stay at rest in seen_ after a hold.
            if (gamepad_.axis(def.trigger) < kTriggerPressed) ignored = false;
            held = held || (!ignored && gamepad_.axis(def.trigger) >= kTriggerPressed);
        }
        ButtonState& s = buttons_[b];
        const bool was = s.held;
        s.held = held;
        // A press and release inside one frame still reads as down and up in it.
        const bool blip = !was && !held && tapped;
        s.down = (held && !was) || blip;
        s.up = (!held && was) || blip;
    }

    // What the pad shows the game: a stick or trigger held through a hold reads at rest until let go.
    seen_ = gamepad_;
    for (int a = 0; a < kStickAxes; ++a) {
        if (stickIgnored_[a] && DeadZone(gamepad_.axes[a]) == 0) stickIgnored_[a] = false;
        if (stickIgnored_[a]) seen_.axes[a] = 0;
    }
    for (int t = 0; t < 2; ++t)
        if (triggerIgnored_[t])
            seen_.axes[static_cast<int>(t == 0 ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger)] = 0;

    const float dt = Time::unscaledDeltaTime;
    const KeyCode neg[2][2] = {{KeyCode::A, KeyCode::LeftArrow}, {KeyCode::S, KeyCode::DownArrow}};
    const KeyCode pos[2][2] = {{KeyCode::D, KeyCode::RightArrow}, {KeyCode::W, KeyCode::UpArrow}};
    const GamepadAxis stick[2] = {GamepadAxis::LeftX, GamepadAxis::LeftY};
    for (int a = kHorizontal; a <= kVertical; ++a) {
        // Opposite keys cancel: with A and D both held this is 1 - 1 = 0, and the axis eases back.
        const float raw =
            static_cast<float>((Key(pos[a][0]) || Key(pos[a][1])) - (Key(neg[a][0]) || Key(neg[a][1])));
        float v = eased_[a];
        if (raw != 0) {
            if (v * raw < 0) v = 0;  // snap: reversing starts from the middle
            // At 60 frames per second a step is 3 / 60 = 0.05, so full deflection takes 20 frames.
            v = Mathf::MoveTowards(v, raw, kAxisSensitivity * dt);
        } else {
            v = Mathf::MoveTowards(v, 0.0f, kAxisGravity * dt);
        }
        eased_[a] = v;
        const float pad = seen_.connected ? DeadZone(seen_.axis(stick[a])) : 0.0f;
        axis_[a] = Strongest(v, pad);
        axisRaw_[a] = Strongest(raw, pad);
    }
    // A stick gives a rate, so it is scaled by dt; mouse movement is already a per-frame amount. A
    // full stick at 60 frames per second gives 15 / 60 = 0.25, the same as 2.5 units of mouse
    // movement.
    const float lookX =
        seen_.connected ? DeadZone(seen_.axis(GamepadAxis::RightX)) * kStickLookRate * dt : 0.0f;
    const float lookY =
        seen_.connected ? DeadZone(seen_.axis(GamepadAxis::RightY)) * kStickLookRate * dt : 0.0f;
    axis_[kMouseX] = axisRaw_[kMouseX] = Strongest(mouseDelta_.x * kMouseSensitivity, lookX);
    axis_[kMouseY] = axisRaw_[kMouseY] = Strongest(mouseDelta_.y * kMouseSensitivity, lookY);
    axis_[kScroll] = axisRaw_[kScroll] = scroll_.y * kMouseSensitivity;
    for (int a = 0; a < kAxisCount; ++a)
        if (injectedAxisSet_[a]) {
            axis_[a] = Strongest(axis_[a], injectedAxis_[a]);
            axisRaw_[a] = Strongest(axisRaw_[a], injectedAxis_[a]);
        }

    CnInputManager::Latch();
}

// Clearing eased_ too matters: otherwise the next FinishFrame would carry on from the old keyboard
// value. Sticks, held keys and injected axes are left alone and count again next frame.
void InputSystem::ResetAxes() {
    std::fill(std::begin(eased_), std::end(eased_), 0.0f);
    std::fill(std::begin(axis_), std::end(axis_), 0.0f);
    std::fill(std::begin(axisRaw_), std::end(axisRaw_), 0.0f);
}

// Matches exactly, letter case included. InputSystem::Axis does no bounds check, so a -1 must not
// reach it.
int Input::AxisIndex(std::string_view name) {
    for (int i = 0; i < InputSystem::kAxisCount; ++i)
        if (name == kAxisNames[i]) return i;
    return -1;
}

int Input::ButtonIndex(std::string_view name) {
    for (int i = 0; i < InputSystem::kButtonCount; ++i)
        if (name == kButtons[i].name) return i;
    return -1;
}

namespace {
const bool registered =
    RegisterSubsystem({"input", -1000, [](World& w) { return std::make_unique<InputSystem>(w); }});
}  // namespace

}  // namespace ls
