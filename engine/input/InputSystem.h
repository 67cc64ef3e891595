#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

namespace ls {

class InputScript;

// Turns the events of a frame (from the device backend, the input script and injection) into the state
// Input reads, once, in the BeginFrame phase, before any game code runs.
class InputSystem final : public Subsystem {
public:
    static constexpr int kMaxTouches = 16;
    static constexpr int kAxisCount = 5;
    static constexpr int kButtonCount = 6;

    explicit InputSystem(World& world);
    // Input held down when a hold of the game ends (World::SetHeld) began under the hold: keys and
    // buttons read as up, touches are gone, and the triggers read as released, each until let go.
    ~InputSystem() override;

    void BeginFrame() override;

    // Queues an event for the next frame.
    void Queue(const InputEvent& e) { pending_.push_back(e); }
    void SetBackend(std::unique_ptr<InputBackend> backend) { backend_ = std::move(backend); }
    // Plays a script from the next frame on (replacing any other); null stops the one playing.
    void SetScript(std::unique_ptr<InputScript> script);
    const InputScript* script() const { return script_.get(); }

    // Makes the device backend of windowed worlds (set by the platform layer at start-up).
    using BackendFactory = std::function<std::unique_ptr<InputBackend>(World&)>;
    static void SetBackendFactory(BackendFactory f);
    // The running world's input, or null.
    static InputSystem* Get() { return current_; }

    // State of this frame.
    bool Key(KeyCode k) const { return Bits(k) & kHeld; }
    bool KeyDown(KeyCode k) const { return Bits(k) & kDown; }
    bool KeyUp(KeyCode k) const { return Bits(k) & kUp; }
    bool anyKey() const { return heldCount_ > 0; }
    bool anyKeyDown() const { return anyDown_; }
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 scrollDelta() const { return scroll_; }
    float Axis(int index, bool raw) const { return raw ? axisRaw_[index] : axis_[index]; }
    bool Button(int index) const { return buttons_[index].held; }
    bool ButtonDown(int index) const { return buttons_[index].down; }
    bool ButtonUp(int index) const { return buttons_[index].up; }
    int touchCount() const { return touchCount_; }
    const Touch& touch(int i) const { return touches_[i].t; }
    // The pad as the game sees it this frame (sticks and triggers held through a hold read at rest).
    const GamepadState& gamepad() const { return seen_; }
    void ResetAxes();

private:
    static constexpr uint8_t kHeld = 1, kDown = 2, kUp = 4, kIgnored = 8;  // kIgnored: until released
    struct TouchSlot {
        Touch t;
        float lastChange = 0;
        bool beganThisFrame = false;
        bool endPending = false;
        TouchPhase pendingPhase = TouchPhase::Ended;
    };
    struct ButtonState {
        bool held = false, down = false, up = false;
    };

    uint8_t Bits(KeyCode k) const {
        int i = static_cast<int>(k);
        return i > 0 && i < kKeyCodeCount ? keys_[i] : 0;
    }
    void Apply(const InputEvent& e);
    void ApplyKey(KeyCode k, bool down);
    void ApplyTouch(const InputEvent& e);
    TouchSlot* FindTouch(int fingerId);
    void StartFrame();
    void FinishFrame();
    void IgnoreWhatIsHeld();
    bool Ignored(int fingerId) const;

    static InputSystem* current_;
    World& world_;
    std::unique_ptr<InputBackend> backend_;
    std::unique_ptr<InputScript> script_;
    std::vector<InputEvent> pending_, working_;

    std::array<uint8_t, kKeyCodeCount> keys_{};
    int heldCount_ = 0;
    bool anyDown_ = false;
    Vector2 mousePosition_, mouseDelta_, scroll_;
    GamepadState gamepad_;
    GamepadState seen_;

    std::array<TouchSlot, kMaxTouches> touches_{};
    int touchCount_ = 0;
    float lastTapTime_ = -1;
    Vector2 lastTapPosition_;
    int lastTapCount_ = 0;

    float axis_[kAxisCount] = {}, axisRaw_[kAxisCount] = {};
    float eased_[2] = {};  // keyboard part of Horizontal and Vertical
    bool injectedAxisSet_[kAxisCount] = {};
    float injectedAxis_[kAxisCount] = {};
    ButtonState buttons_[kButtonCount];
    bool injectedHeld_[kButtonCount] = {};
    bool injectedDown_[kButtonCount] = {};
    bool injectedIgnored_[kButtonCount] = {};
    bool triggerIgnored_[2] = {};         // left and right trigger
    static constexpr int kStickAxes = 4;  // LeftX, LeftY, RightX, RightY: the first axes
    bool stickIgnored_[kStickAxes] = {};
    std::array<int, kMaxTouches> ignoredFingers_{};
    int ignoredFingerCount_ = 0;
};

}  // namespace ls
