/*
 * Drives a small menu with injected keys, gamepad buttons, stick and mouse, and checks where the
 * focus goes and which buttons get clicked. The fixture's constructor builds the menu, and each
 * input helper runs frames so that the UI system sees the press and the release. Tests then read
 * the focus by control name, count outline commands in the drawing and compare click counters. A
 * dialog can be opened on top to check that it takes over both the focus and the cancel key.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/render/Texture2D.h"

using namespace ls;

namespace {

// A menu laid out like a phone screen's: a row of two buttons over a wide one, a disabled button beside
// them and a back button in the corner.
class NavigationTest : public ls::testing::UiFixture {
protected:
    // Positions are centres measured from the middle of the canvas, with y pointing up: Left and
    // Right share the top row at 100, and Back is lowest at -300. Reading order is therefore Left,
    // Right, Wide, Back, with the disabled button left out.
    NavigationTest() {
        canvas->navigation = true;
        left = MakeButton("Left", {-200, 100}, {240, 90}, &leftClicks);
        right = MakeButton("Right", {200, 100}, {240, 90}, &rightClicks);
        wide = MakeButton("Wide", {0, -60}, {640, 90}, &wideClicks);
        disabled = MakeButton("Disabled", {520, 100}, {200, 90});
        disabled->interactable = false;
        back = MakeButton("Back", {-520, -300}, {200, 80}, &backClicks);
        back->cancel = true;
        world.Frame();
    }
    // Press and release fall in separate frames, so a second tap of the same key counts as a new
    // press.
    void Tap(KeyCode key) {
        InputInjector::KeyDown(key);
        world.Frame();
        InputInjector::KeyUp(key);
        world.Frame();
    }
    void Pad(int button) {
        InputInjector::GamepadButton(button, true);
        world.Frame();
        InputInjector::GamepadButton(button, false);
        world.Frame();
    }
    // A focus that exists but is hidden also reads as none, so tests see what the player would
    // see.
    static std::string Focused() {
        Selectable* s = UISystem::Get()->focused();
        return !s || !UISystem::Get()->focusShown() ? "<none>" : s->gameObject()->name();
    }
    // The outline's four sides are the drawing's commands in the focus colour.
    int OutlineSides() const {
        int n = 0;
        // Counts by tint alone, so nothing else in the menu may be drawn in exactly the focus
        // colour.
        for (const ScreenDrawCommand& c : Drawn().commands())
            if (c.tint == UISystem::Get()->focusColor) ++n;
        return n;
    }
    // A full-screen dialog over the menu with a yes and a cancelling no.
    GameObject* OpenDialog() {
        Image* cover = MakeImage("Dialog", {0, 0}, {1280, 720});
        cover->color = {0, 0, 0, 0.8f};
        // Both buttons are children of the cover, so deactivating it takes the whole dialog away
        // at once.
        Image* yesFace = MakeImage("Yes", {-150, 0}, {200, 80}, cover->transform());
        yesFace->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++yesClicks; });
        Image* noFace = MakeImage("No", {150, 0}, {200, 80}, cover->transform());
        auto* no = noFace->gameObject()->AddComponent<Button>();
        no->cancel = true;
        no->onClick.AddListener([this, cover] {
            ++noClicks;
            cover->gameObject()->SetActive(false);
        });
        world.Frame();
        return cover->gameObject();
    }

    // The constructor assigns all five pointers. The counters below are initialised before its
    // body runs, so their addresses can be handed to the buttons there.
    Button *left, *right, *wide, *disabled, *back;
    int leftClicks = 0, rightClicks = 0, wideClicks = 0, backClicks = 0, yesClicks = 0, noClicks = 0;
};

// Steps go by position and need not retrace themselves: Down from Wide leads to Back, but Up from
// Back leads to Left, which is 320 aside and 400 up, and not to Wide, which is 520 aside and 240
// up.
TEST_F(NavigationTest, KeysThePadAndItsLeftStickMoveTheFocusToTheNeighbourInTheirDirection) {
    EXPECT_EQ(Focused(), "<none>") << "no focus shows before the first key";
    EXPECT_EQ(OutlineSides(), 0);
    struct Step {
        KeyCode key;
        int pad;  // the d-pad button doing the same
        const char* to;
    };
    // The first key shows the focus on the first control in reading order without moving it; the
    // disabled button is never reached, and a key with nothing ahead stays.
    const Step steps[] = {
        {KeyCode::DownArrow, 12, "Left"},   {KeyCode::RightArrow, 14, "Right"},
        {KeyCode::RightArrow, 14, "Right"}, {KeyCode::DownArrow, 12, "Wide"},
        {KeyCode::LeftArrow, 13, "Left"},   {KeyCode::DownArrow, 12, "Wide"},
        {KeyCode::DownArrow, 12, "Back"},   {KeyCode::UpArrow, 11, "Left"},
        {KeyCode::UpArrow, 11, "Left"},
    };
    // The left stick pushed the same way, past half way and back, one step per push.
    auto stick = [this](int padButton) {
        // The pad numbers run 11 up, 12 down, 13 left and 14 right, so 13 and 14 use the
        // horizontal axis.
        const bool sideways = padButton == 13 || padButton == 14;
        const float v = padButton == 11 || padButton == 14 ? 0.8f : -0.8f;  // up is + on the stick
        const GamepadAxis axis = sideways ? GamepadAxis::LeftX : GamepadAxis::LeftY;
        InputInjector::GamepadAxisValue(axis, v);
        world.Frame();
        world.Frame();  // held: no second step
        // Returning to 0.1 instead of exactly 0 shows that a stick resting slightly off centre
        // counts as released and allows the next step.
        InputInjector::GamepadAxisValue(axis, 0.1f);
        world.Frame();
    };
    InputInjector::GamepadConnected(true);
    for (const char* device : {"key", "d-pad", "stick"}) {
        // Each device has to start without a focus. The steps end on Left, and without this reset
        // the next device's first Down would move on to Wide when Left is expected.
        UISystem::Get()->SetFocus(nullptr);
        for (const Step& s : steps) {
            if (device[0] == 'k')
                Tap(s.key);
            else if (device[0] == 'd')
                Pad(s.pad);
            else
                stick(s.pad);
            EXPECT_EQ(Focused(), s.to) << device << " " << s.pad;
        }
    }
    // Measured after the last device's run, which leaves the focus shown on Left.
    EXPECT_EQ(OutlineSides(), 4) << "the focused control is outlined";
    EXPECT_EQ(left->GetComponent<Image>()->drawColor(), left->colors.highlightedColor);
    EXPECT_EQ(leftClicks + rightClicks + wideClicks + backClicks, 0) << "moving presses nothing";
}

TEST_F(NavigationTest, TabStepsInReadingOrderAndEnterOrAPressesTheFocusedControl) {
    Tap(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Left");
    for (const char* want : {"Right", "Wide", "Back", "Left"}) {
        Tap(KeyCode::Tab);
        // Four more tabs visit the other three controls and wrap round from Back to Left.
        EXPECT_EQ(Focused(), std::string(want));
    }
    // Shift stays down across both frames of the tap and is released before the next Tab, which
    // then wraps forward from Back to Left for the Return below.
    InputInjector::KeyDown(KeyCode::LeftShift);
    Tap(KeyCode::Tab);
    EXPECT_EQ(Focused(), "Back") << "Shift+Tab steps back round the end";
    InputInjector::KeyUp(KeyCode::LeftShift);
    Tap(KeyCode::Tab);
    Tap(KeyCode::Return);
    EXPECT_EQ(leftClicks, 1);
    Tap(KeyCode::RightArrow);
    Pad(0);  // A
    EXPECT_EQ(rightClicks, 1);
    // Turned off while it holds the focus. The next Return only moves the focus to Left and is
    // used up by that, so leftClicks keeps the 1 from the earlier press.
    right->interactable = false;
    Tap(KeyCode::Return);
    EXPECT_EQ(rightClicks, 1) << "a control turned off loses the focus instead of being pressed";
    EXPECT_EQ(leftClicks, 1) << "nor is the control the focus moved to";
    EXPECT_EQ(Focused(), "Left");
}

TEST_F(NavigationTest, ADialogHoldsTheFocusAndEscapePressesItsCancelFirst) {
    // The first key only shows the focus on Left; the second moves it to Right.
    Tap(KeyCode::RightArrow);
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "Right");
    GameObject* dialog = OpenDialog();
    world.Frame();
    EXPECT_EQ(Focused(), "Yes") << "the covered control gives the focus to the dialog";
    for (KeyCode k : {KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::Tab, KeyCode::Tab}) Tap(k);
    // Either button is accepted: the test fixes that the focus stays inside the dialog, not which
    // of the two it ends on.
    EXPECT_TRUE(Focused() == "Yes" || Focused() == "No") << "the keys never leave the dialog: " << Focused();
    // Pressing No runs its listener, which also deactivates the cover, so the B press below
    // reaches the menu's Back.
    Tap(KeyCode::Escape);
    EXPECT_EQ(noClicks, 1) << "the dialog's cancel, not the screen's back";
    EXPECT_EQ(backClicks, 0);
    EXPECT_FALSE(dialog->activeSelf());
    Pad(1);  // B
    EXPECT_EQ(backClicks, 1) << "with the dialog gone, the screen's back";
    EXPECT_EQ(yesClicks, 0);
}

TEST_F(NavigationTest, APointerPressHidesTheFocusAndTheNextKeyShowsItOnThePressedControl) {
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Left");
    // The point is the centre of Wide, so the press also makes Wide the remembered control.
    MousePress(Centre({0, -60}));
    MouseRelease(Centre({0, -60}));
    EXPECT_EQ(wideClicks, 1);
    EXPECT_EQ(Focused(), "<none>");
    EXPECT_EQ(OutlineSides(), 0);
    // If this key moved the focus as well as showing it, the result would not be Wide, since the
    // controls above it lie in that direction.
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "Wide") << "the first key shows the focus where the pointer left it";
}

TEST_F(NavigationTest, ACanvasWithoutNavigationIgnoresTheKeys) {
    // The constructor turned navigation on, so it is switched off here. The four keys cover
    // moving, tabbing, pressing and cancelling.
    canvas->navigation = false;
    for (KeyCode k : {KeyCode::DownArrow, KeyCode::Tab, KeyCode::Return, KeyCode::Escape}) Tap(k);
    EXPECT_EQ(Focused(), "<none>");
    EXPECT_EQ(leftClicks + rightClicks + wideClicks + backClicks, 0);
}

}  // namespace
