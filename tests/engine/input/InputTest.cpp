/*
 * Checks what game code reads from Input after events have been queued through InputInjector. An
 * injected event waits until the next World::Frame, which turns the queue into the state and the
 * one-frame edges (down, up, touch phases) that Input reports during that frame and until the
 * next. Some tests record the state from inside Update through a probe component, others read it
 * between frames. Time scale, multi-touch and cursor lock are static settings that outlive a
 * single call, so a test that changes one affects what is read after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"

using namespace ls;

namespace {

// Reads input from inside Update, where game code reads it.
class Probe : public Behaviour {
public:
    // May be empty, and then Update does nothing. It usually refers to locals of the test, so it
    // has to be cleared or replaced before they go out of scope if more frames are to run.
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// The answers of GetKey, GetKeyDown and GetKeyUp in one Update. The defaulted comparison lets
// whole recordings be checked against a list in one EXPECT_EQ.
struct KeyFrame {
    bool held, down, up;
    bool operator==(const KeyFrame&) const = default;
};

class InputTest : public ::testing::Test {
protected:
    // Has to stay declared ahead of probe: members are built in order, and the probe's object is
    // created while this world exists.
    World world;
    Probe* probe = GameObject::Create("probe")->AddComponent<Probe>();

    // Runs `frames` frames, calling `before(i)` ahead of frame i, and records what Update saw.
    std::vector<KeyFrame> RecordKey(KeyCode k, int frames, const std::function<void(int)>& before) {
        std::vector<KeyFrame> seen;
        probe->onUpdate = [&] {
            seen.push_back({Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)});
        };
        for (int i = 0; i < frames; ++i) {
            // Runs outside the frame, so what it injects is queued and shows up in the Update of
            // the frame that follows.
            before(i);
            world.Frame();
        }
        // The callback refers to seen and k, which end with this call; a later frame would
        // otherwise use them after they are gone.
        probe->onUpdate = nullptr;
        return seen;
    }
};

TEST_F(InputTest, KeyPressedForOneFrameIsDownInThatFrameOnly) {
    auto seen = RecordKey(KeyCode::Space, 4, [](int i) {
        if (i == 1) InputInjector::KeyDown(KeyCode::Space);
        if (i == 2) InputInjector::KeyUp(KeyCode::Space);
    });
    // Frame 0 has no event. The press ahead of frame 1 gives held and down, the release ahead of
    // frame 2 gives up with held already false, and frame 3 is back to nothing.
    std::vector<KeyFrame> want = {
        {false, false, false}, {true, true, false}, {false, false, true}, {false, false, false}};
    EXPECT_EQ(seen, want);
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameStillReadsDownAndUp) {
    auto seen = RecordKey(KeyCode::Q, 2, [](int i) {
        if (i == 0) {
            InputInjector::KeyDown(KeyCode::Q);
            InputInjector::KeyUp(KeyCode::Q);
        }
    });
    // Both edges are kept although the key is no longer held when the frame begins, so a quick tap
    // is not lost to code that reads GetKeyDown. Neither edge carries over to the second frame.
    std::vector<KeyFrame> want = {{false, true, true}, {false, false, false}};
    EXPECT_EQ(seen, want);
}

TEST_F(InputTest, HeldKeyIsDownOnceAndHeldUntilReleased) {
    auto seen = RecordKey(KeyCode::LeftShift, 4, [](int i) {
        if (i == 0) InputInjector::KeyDown(KeyCode::LeftShift);
        // Frame 0 gets two presses and frame 1 a third, with no release between them. Down is
        // still true in frame 0 alone, because an edge needs a change from not held to held.
        if (i == 0 || i == 1) InputInjector::KeyDown(KeyCode::LeftShift);  // key repeat is not a new press
    });
    std::vector<KeyFrame> want = {
        {true, true, false}, {true, false, false}, {true, false, false}, {true, false, false}};
    EXPECT_EQ(seen, want);
    // The key was never released, so it still counts after the last frame.
    EXPECT_TRUE(Input::anyKey());
}

TEST_F(InputTest, KeyCodesFollowTheClassicNumbering) {
    struct Case {
        const char* name;
        KeyCode code;
        int value;
    };
    // The numbers are written out so that a reordered enum fails here. Letters take the ASCII code
    // of their lower case form (Q is 113, the code of q) and digits that of the character (Alpha0
    // is 48). F1 to F12 run without a gap, 282 + 11 = 293, and Mouse0 to Mouse6 run from 323 to
    // 329, right before JoystickButton0 at 330.
    const Case cases[] = {{"LeftShift", KeyCode::LeftShift, 304},
                          {"LeftControl", KeyCode::LeftControl, 306},
                          {"Q", KeyCode::Q, 113},
                          {"R", KeyCode::R, 114},
                          {"Z", KeyCode::Z, 122},
                          {"X", KeyCode::X, 120},
                          {"C", KeyCode::C, 99},
                          {"V", KeyCode::V, 118},
                          {"Space", KeyCode::Space, 32},
                          {"UpArrow", KeyCode::UpArrow, 273},
                          {"DownArrow", KeyCode::DownArrow, 274},
                          {"RightArrow", KeyCode::RightArrow, 275},
                          {"LeftArrow", KeyCode::LeftArrow, 276},
                          {"Escape", KeyCode::Escape, 27},
                          {"Return", KeyCode::Return, 13},
                          {"Alpha0", KeyCode::Alpha0, 48},
                          {"Alpha9", KeyCode::Alpha9, 57},
                          {"F1", KeyCode::F1, 282},
                          {"F12", KeyCode::F12, 293},
                          {"Mouse0", KeyCode::Mouse0, 323},
                          {"Mouse6", KeyCode::Mouse6, 329},
                          {"Keypad5", KeyCode::Keypad5, 261},
                          {"JoystickButton0", KeyCode::JoystickButton0, 330},
                          {"F", KeyCode::F, 102}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.code), c.value) << c.name;
        EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
        EXPECT_EQ(KeyCodeName(c.code), c.name) << c.name;
    }
    // The lookup by name accepts a different case, and a name it does not know gives None instead
    // of a near match.
    EXPECT_EQ(KeyCodeFromName("space"), KeyCode::Space);
    EXPECT_EQ(KeyCodeFromName("Spacebar"), KeyCode::None);
}

TEST_F(InputTest, MouseButtonsArePressedThroughTheirKeys) {
    InputInjector::MouseButton(1, true);
    world.Frame();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // Button n is the key Mouse0 + n, so both ways of asking must agree.
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    InputInjector::MouseButton(1, false);
    world.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // Buttons end at 6. Counting on from Mouse0, 323 + 7 is 330, which is JoystickButton0, so an
    // index past the end must read as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(7));
}

// ---------------------------------------------------------------------------------------------------------
// Touches

struct Seen {
    // A count of 0 marks a frame without touches; the other fields are then only fillers.
    int count;
    TouchPhase phase;
    Vector2 position, delta;
};

TEST_F(InputTest, TouchMovesThroughBeganMovedStationaryEnded) {
    std::vector<Seen> seen;
    probe->onUpdate = [&] {
        // Returning the void call leaves the callback early, so GetTouch(0) below is reached only
        // when a touch exists.
        if (Input::touchCount() == 0) return seen.push_back({0, TouchPhase::Canceled, {}, {}});
        const Touch& t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        seen.push_back({Input::touchCount(), t.phase, t.position, t.deltaPosition});
    };
    InputInjector::TouchBegan(3, {100, 200});
    world.Frame();
    InputInjector::TouchMoved(3, {110, 190});
    InputInjector::TouchMoved(3, {120, 185});  // two moves in a frame add up
    world.Frame();
    // A frame with no event for the finger, which must turn Moved into Stationary and clear the
    // delta.
    world.Frame();
    InputInjector::TouchEnded(3);
    // The frame of the release still lists the touch, as Ended; the frame after it lists none.
    world.Frame();
    world.Frame();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[0].position, Vector2(100, 200));
    EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[1].position, Vector2(120, 185));
    // Measured from the position of the frame before, not from the last event: 120 - 100 = 20 and
    // 185 - 200 = -15.
    EXPECT_EQ(seen[1].delta, Vector2(20, -15));
    EXPECT_EQ(seen[2].phase, TouchPhase::Stationary);
    EXPECT_EQ(seen[2].delta, Vector2(0, 0));
    EXPECT_EQ(seen[3].phase, TouchPhase::Ended);
    // TouchEnded carries no position, so the last known one is kept.
    EXPECT_EQ(seen[3].position, Vector2(120, 185));
    EXPECT_EQ(seen[4].count, 0);
    // Pins the phase numbers at both ends of the enum, for code that uses them as integers.
    EXPECT_EQ(static_cast<int>(TouchPhase::Began), 0);
    EXPECT_EQ(static_cast<int>(TouchPhase::Canceled), 4);
}

TEST_F(InputTest, TapWithinOneFrameShowsBeganThenEnded) {
    InputInjector::TouchBegan(0, {5, 5});
    InputInjector::TouchMoved(0, {7, 5});
    InputInjector::TouchEnded(0);
    // A touch has one phase per frame, so a tap that begins and ends between two frames has to be
    // spread over two. The first shows Began, with the move already folded into the position, and
    // the end is put off to the next; otherwise code waiting for either phase would miss it.
    world.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(7, 5));
    world.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersKeepTheirOwnPhasesAndOrder) {
    InputInjector::TouchBegan(7, {10, 10});
    world.Frame();
    InputInjector::TouchBegan(2, {50, 50});
    InputInjector::TouchCanceled(7);
    world.Frame();
    // A canceled touch is still listed for the frame in which it is canceled. The order is that of
    // arrival, so finger 7 stays ahead of finger 2.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // Takes effect on the next query without a new frame: two touches are known and one is
    // reported. It is a static setting, so it is switched back on before the test goes on.
    Input::multiTouchEnabled = false;
    EXPECT_EQ(Input::touchCount(), 1);
    Input::multiTouchEnabled = true;
    // Finger 7 drops out here and finger 2 moves from index 1 to index 0. Code that follows a
    // finger over several frames has to go by fingerId, not by index.
    world.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range reads as a default touch
}

TEST_F(InputTest, QuickSecondTapNearTheFirstCountsTwo) {
    InputInjector::TouchBegan(0, {300, 300});
    world.Frame();
    InputInjector::TouchEnded(0);
    world.Frame();
    world.Frame();
    // Another finger id, 5 and 2 units away from the first tap. Taps are joined by time and
    // nearness, not by finger.
    InputInjector::TouchBegan(1, {305, 298});
    world.Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    InputInjector::TouchEnded(1);
    // 40 frames of 1/60 s are about 0.67 s. The next touch lands on the very same spot, so only
    // the elapsed time can bring the count back to 1.
    world.RunFrames(40);  // past the tap interval
    InputInjector::TouchBegan(1, {305, 298});
    world.Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

// ---------------------------------------------------------------------------------------------------------
// Axes and buttons

TEST_F(InputTest, KeyboardAxisEasesInSnapsOnReversalAndFallsBack) {
    const float step = 3.0f / 60.0f;  // sensitivity and gravity 3, frames of 1/60 s
    InputInjector::KeyDown(KeyCode::D);
    // The eased value climbs by 3 / 60 = 0.05 a frame and reaches 0.5 after ten, while the raw
    // value is 1 as soon as the key is held.
    world.RunFrames(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 10 * step, 1e-4);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // Twenty more steps would add up to 1.5, so this also checks that the value stops at 1.
    world.RunFrames(20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    // The axis stands at 1 when the direction turns. Easing back alone would leave it at 0.95
    // after one frame; the snap drops it to 0 first, and one step then gives -0.05.
    InputInjector::KeyUp(KeyCode::D);
    InputInjector::KeyDown(KeyCode::LeftArrow);
    world.Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -step, 1e-4);  // through 0 at once, then eased
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);

    InputInjector::KeyUp(KeyCode::LeftArrow);
    // One step of gravity, 0.05, brings -0.05 back to rest without passing 0.
    world.Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-4);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);

    InputInjector::KeyDown(KeyCode::W);
    InputInjector::KeyDown(KeyCode::S);  // both ways at once cancel out
    world.Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, AxisEasesInRealTimeWhileTheGameIsPaused) {
    // With a scale of 0 the game's own delta time is 0, so the axis can only move if it eases by
    // unscaled time: five steps of 0.05 give 0.25.
    Time::SetTimeScale(0);
    InputInjector::KeyDown(KeyCode::UpArrow);
    world.RunFrames(5);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 5 * 3.0f / 60.0f, 1e-4);
    // The scale is global and would leave the tests that follow paused.
    Time::SetTimeScale(1);
}

TEST_F(InputTest, GamepadStickDrivesMovementPastItsDeadZone) {
    InputInjector::GamepadAxisValue(GamepadAxis::LeftX, 0.1f);
    world.Frame();
    // 0.1 lies inside the dead zone, so the result is exactly 0 and not just small.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    InputInjector::GamepadAxisValue(GamepadAxis::LeftX, -1.0f);
    InputInjector::GamepadAxisValue(GamepadAxis::LeftY, 1.0f);
    world.Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // The stick was never brought back to the middle; disconnecting the pad has to do that, or the
    // player would keep walking.
    InputInjector::GamepadConnected(false);
    world.Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, LookAxesAreMouseMovementTimesATenth) {
    // Puts the pointer at a known place in a frame of its own, so that the movement checked below
    // starts from there.
    InputInjector::MoveMouse({640, 360});
    world.Frame();
    InputInjector::MoveMouse({650, 355});
    InputInjector::MoveMouseBy({5, 0});
    // Both kinds of movement add up within the frame: x is 650 - 640 + 5 = 15 and y is 355 - 360 =
    // -5, which times 0.1 gives 1.5 and -0.5. The pointer ends at 650 + 5 = 655.
    world.Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    EXPECT_EQ(Input::mousePosition(), Vector3(655, 355, 0));
    world.Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // no movement, no look

    // Locking stops the position and not the movement, so the look axis still gets -20 times 0.1.
    // The wheel has the same factor: 2 gives 0.2.
    Cursor::lockState = CursorLockMode::Locked;
    InputInjector::MoveMouseBy({-20, 0});
    InputInjector::Scroll({0, 2});
    world.Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -2.0f);
    EXPECT_EQ(Input::mousePosition(), Vector3(655, 355, 0));  // a locked pointer stays put
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
}

TEST_F(InputTest, NamedButtonsReadEveryDeviceBoundToThem) {
    struct Case {
        const char* button;
        // Called with true to press and with false to let go. A row has to undo its own press, or
        // the next Fire1 row would find the button already held and see no GetButtonDown.
        std::function<void(bool)> press;
    };
    const Case cases[] = {
        {"Fire1", [](bool d) { InputInjector::Key(KeyCode::LeftControl, d); }},
        {"Fire1", [](bool d) { InputInjector::MouseButton(0, d); }},
        {"Fire1",
         [](bool d) { InputInjector::GamepadAxisValue(GamepadAxis::RightTrigger, d ? 1.0f : 0.0f); }},
        {"Fire2", [](bool d) { InputInjector::Key(KeyCode::LeftAlt, d); }},
        {"Fire2", [](bool d) { InputInjector::MouseButton(1, d); }},
        {"Jump", [](bool d) { InputInjector::Key(KeyCode::Space, d); }},
        {"Jump", [](bool d) { InputInjector::GamepadButton(0, d); }},
        {"Fire1", [](bool d) { InputInjector::Button("Fire1", d); }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Several rows share a button name, so the index is needed to tell which device failed.
        SCOPED_TRACE(std::string(c.button) + " source " + std::to_string(i));
        c.press(true);
        world.Frame();
        EXPECT_TRUE(Input::GetButton(c.button));
        EXPECT_TRUE(Input::GetButtonDown(c.button));
        // A second frame with nothing injected: still held, but the down edge must be gone.
        world.Frame();
        EXPECT_TRUE(Input::GetButton(c.button));
        EXPECT_FALSE(Input::GetButtonDown(c.button));
        c.press(false);
        world.Frame();
        EXPECT_FALSE(Input::GetButton(c.button));
        EXPECT_TRUE(Input::GetButtonUp(c.button));
    }
}

TEST_F(InputTest, UnknownNamesReadAsNothingWithOneErrorEach) {
    LogCapture log;
    EXPECT_FALSE(Input::GetButton("Fire9"));
    EXPECT_FALSE(Input::GetButtonDown("Fire9"));
    EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
    // Fire9 is asked for twice and Sideways once, yet two errors are logged, one per name. Code
    // that asks in every Update therefore does not flood the log.
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_EQ(log.Count("Fire9"), 1);
    // The injector reports an unknown name through its result, so a caller can tell that nothing
    // was queued.
    EXPECT_FALSE(InputInjector::Button("Fire9", true));
    EXPECT_FALSE(InputInjector::SetAxis("Sideways", 1));
}

TEST_F(InputTest, SetAxisHoldsUntilSetAgain) {
    InputInjector::SetAxis("Vertical", 0.5f);
    // No event is sent in these frames, and the value neither falls back nor eases: smoothed and
    // raw both read 0.5. Setting 0 takes effect in a single frame in the same way.
    world.RunFrames(3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.5f);
    InputInjector::SetAxis("Vertical", 0);
    world.Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, InjectionWaitsForTheNextFrame) {
    world.Frame();
    // Queued after the frame has run, so the state of that frame must not change under code that
    // still reads it.
    InputInjector::KeyDown(KeyCode::R);
    EXPECT_FALSE(Input::GetKey(KeyCode::R));
    world.Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
}

}  // namespace

// What is pressed while the game is held (a full-screen ad over it) belongs to what holds it: once the
// hold ends, a press still down reads as nothing, its release makes no "up", and the next press counts.
TEST_F(InputTest, InputPressedUnderAHoldIsIgnoredUntilLetGo) {
    struct Case {
        const char* what;
        std::function<void(bool)> press;
    };
    // The first four rows drive the button Fire1 from different devices; the last one uses a
    // finger, which the callback below records in the same three flags.
    const Case cases[] = {
        {"left mouse button", [](bool d) { InputInjector::MouseButton(0, d); }},
        {"control key", [](bool d) { InputInjector::Key(KeyCode::LeftControl, d); }},
        {"right trigger",
         [](bool d) { InputInjector::GamepadAxisValue(GamepadAxis::RightTrigger, d ? 1.0f : 0.0f); }},
        {"injected button", [](bool d) { InputInjector::Button("Fire1", d); }},
        {"finger",
         [](bool d) {
             d ? InputInjector::TouchBegan(3, {1200, 650}) : InputInjector::TouchEnded(3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<KeyFrame> seen;  // Fire1 (or the finger: held, began, ended) as Update saw it
        probe->onUpdate = [&] {
            if (Input::touchCount() > 0) {
                const TouchPhase p = Input::GetTouch(0).phase;
                // A finger counts as held in a phase other than Ended, so Moved and Stationary
                // give held without an edge, just as a button does.
                seen.push_back({p != TouchPhase::Ended, p == TouchPhase::Began, p == TouchPhase::Ended});
            } else {
                seen.push_back(
                    {Input::GetButton("Fire1"), Input::GetButtonDown("Fire1"), Input::GetButtonUp("Fire1")});
            }
        };
        world.SetHeld(true);
        c.press(true);
        world.Frame();  // held: the press goes to what holds the game
        world.SetHeld(false);
        world.Frame();  // the frame that ends the hold is still held
        EXPECT_TRUE(seen.empty()) << "no Update under the hold";
        world.Frame();  // still pressed
        c.press(false);
        world.Frame();  // let go
        c.press(true);
        world.Frame();  // a new press
        c.press(false);
        world.Frame();
        // Two frames run without an Update, then four are recorded. The old press still down reads
        // as nothing, its release gives no up, the new press gives held and down, and its release
        // gives up.
        const std::vector<KeyFrame> want = {
            {false, false, false}, {false, false, false}, {true, true, false}, {false, false, true}};
        EXPECT_EQ(seen, want);
        // The callback refers to seen, which ends with this round of the loop.
        probe->onUpdate = nullptr;
    }
}

// A stick or trigger held through a hold (a full-screen ad) reads at rest until it is let go, so the view
// does not swing round the moment the ad closes; a new push after that counts.
TEST_F(InputTest, SticksAndTriggersHeldThroughAHoldReadAtRestUntilLetGo) {
    struct Case {
        const char* what;
        GamepadAxis axis;
        std::function<float()> read;  // what the game reads
        float rest;                   // let go: the axes have a dead zone, the raw pad state none
    };
    // The first two rows let go to 0.05 and not to 0, because a real stick seldom rests at exactly
    // 0. Inside the dead zone has to count as let go, or the axis would stay silent for good.
    const Case cases[] = {
        {"right stick (look)", GamepadAxis::RightX, [] { return Input::GetAxis("Mouse X"); }, 0.05f},
        {"left stick (move)", GamepadAxis::LeftY, [] { return Input::GetAxisRaw("Vertical"); }, 0.05f},
        {"pad state", GamepadAxis::RightY, [] { return Input::gamepad().axis(GamepadAxis::RightY); }, 0},
        {"trigger", GamepadAxis::RightTrigger,
         [] { return Input::gamepad().axis(GamepadAxis::RightTrigger); }, 0},
    };
    InputInjector::GamepadConnected(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> moved;
        // Only tells rest from movement, so the sign and scale of the different axes do not
        // matter.
        probe->onUpdate = [&] { moved.push_back(c.read() != 0); };
        world.SetHeld(true);
        InputInjector::GamepadAxisValue(c.axis, 1);
        world.Frame();
        world.SetHeld(false);
        world.Frame();                                    // still held
        world.Frame();                                    // pushed all the while
        InputInjector::GamepadAxisValue(c.axis, c.rest);  // let go
        world.Frame();
        InputInjector::GamepadAxisValue(c.axis, 1);  // a new push
        world.Frame();
        InputInjector::GamepadAxisValue(c.axis, 0);
        world.Frame();
        // The two held frames run no Update, so four readings remain: pushed since the hold, let
        // go, pushed anew, let go. The extra parentheses keep the commas inside the braces from
        // splitting the macro's arguments.
        EXPECT_EQ(moved, (std::vector<bool>{false, false, true, false}));
        probe->onUpdate = nullptr;
    }
}
