/*
 * Drives buttons and sliders with injected mouse and touch input and checks what comes out:
 * clicks, pressed state, slider values and change events. The gesture helpers each inject one step
 * and run a frame, so a result such as a click can be checked on the next line. What is drawn or
 * laid out from that result, such as the tint, fill and handle, is read only after a further
 * frame. Button tests count clicks in a local integer hooked to onClick, while slider tests
 * collect event values in order in the fixture's list. Positions are offsets from the canvas
 * centre, which Centre turns into screen pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"

using namespace ls;

namespace {

class PointerTest : public ls::testing::UiFixture {};

enum class Pointer { Mouse, Finger };

TEST_F(PointerTest, ButtonClicksOnceWhenReleasedOverItByMouseOrFinger) {
    int clicks = 0;
    Button* button = MakeButton("Play", {0, 0}, {200, 80}, &clicks);
    Image* face = button->GetComponent<Image>();
    for (Pointer p : {Pointer::Mouse, Pointer::Finger}) {
        clicks = 0;
        // The button reaches 100 units sideways and 40 up and down from the centre, so this point
        // is 10 units inside both the right and the bottom edge.
        const Vector2 at = Centre({90, -30});  // inside, near a corner
        if (p == Pointer::Mouse)
            MousePress(at);
        else
            FingerDown(3, at);
        EXPECT_EQ(clicks, 0) << "a press alone does not click";
        EXPECT_TRUE(button->isPressed());
        EXPECT_EQ(UISystem::Get()->currentSelected(), button);
        world.Frame();  // the pressed tint shows in the frame drawn while held
        EXPECT_EQ(face->drawColor(), button->colors.pressedColor);
        if (p == Pointer::Mouse)
            MouseRelease(at);
        else
            FingerUp(3);
        EXPECT_EQ(clicks, 1) << (p == Pointer::Mouse ? "mouse" : "finger");
        world.RunFrames(3);
        EXPECT_EQ(clicks, 1) << "one click per release";
        EXPECT_FALSE(button->isPressed());
        EXPECT_NE(face->drawColor(), button->colors.pressedColor);
    }
}

TEST_F(PointerTest, ReleasingAwayOrCancellingDoesNotClick) {
    int clicks = 0;
    MakeButton("Play", {0, 0}, {200, 80}, &clicks);
    // All gestures act on one button and one counter that is never reset, so a stray click also
    // fails every gesture after it. The message with the lowest index names the culprit.
    const std::function<void()> gestures[] = {
        [&] {  // dragged off before the release
            MousePress(Centre());
            MouseRelease(Centre({300, 0}));
        },
        [&] {
            FingerDown(1, Centre());
            FingerMove(1, Centre({0, 200}));
            FingerUp(1);
        },
        [&] {  // a canceled touch never clicks
            FingerDown(2, Centre());
            // The fixture has no helper for cancelling, so the frame that delivers it is run by
            // hand.
            InputInjector::TouchCanceled(2);
            world.Frame();
        },
        [&] {  // pressed outside, released over it
            FingerDown(4, Centre({400, 0}));
            FingerMove(4, Centre());
            FingerUp(4);
        },
    };
    for (size_t i = 0; i < std::size(gestures); ++i) {
        gestures[i]();
        EXPECT_EQ(clicks, 0) << "gesture " << i;
    }
}

TEST_F(PointerTest, OnlyTheTopmostInteractableControlOnTheUiLayerIsClicked) {
    struct Case {
        const char* what;
        std::function<void(Button*)> arrange;
        // Clicks expected from one press and release; each case is pressed twice, by finger and by
        // mouse.
        int clicks;
    };
    const Case cases[] = {
        {"plain", [](Button*) {}, 1},
        {"not interactable", [](Button* b) { b->interactable = false; }, 0},
        {"covered by a later sibling",
         [this](Button*) {
             // Spans -100 to 200 across, so it lies over both points pressed below, at offsets (0,
             // 0) and (-20, 10).
             MakeImage("Cover", {50, 0}, {300, 300});
         },
         0},
        {"covered by an image that lets pointers through",
         [this](Button*) {
             MakeImage("Glass", {0, 0}, {300, 300})->raycastTarget = false;
         },
         1},
        {"covered by another canvas sorted above",
         [this](Button*) {
             // Created without a parent, so this is a root object and clearing the canvas's
             // children does not remove it; the loop finds it by this name.
             GameObject* go = GameObject::Create("Popup");
             go->setLayer(LayerMask::kUI);
             go->AddComponent<Canvas>()->sortingOrder = 1;
             go->AddComponent<RectTransform>();
             MakeImage("Dim", {0, 0}, {1280, 720}, go->transform());
         },
         0},
        {"its own label on top passes the press up",
         [this](Button* b) {
             // The label fills the button's whole rectangle but has no control of its own, so the
             // press has to reach the Button on its parent.
             Element("Label", b->transform(), {0, 0}, {200, 80})->gameObject()->AddComponent<Text>()->text =
                 "Play";
         },
         1},
        {"not on the UI layer", [](Button* b) { b->gameObject()->setLayer(0); }, 0},
        {"control disabled", [](Button* b) { b->setEnabled(false); }, 0},
        {"object inactive", [](Button* b) { b->gameObject()->SetActive(false); }, 0},
    };
    for (const Case& c : cases) {
        // Leftovers of the previous case would cover or double the new target, so they are
        // destroyed and a frame is run before it is made.
        for (Transform* t : canvas->transform()->children()) Destroy(t->gameObject());
        for (GameObject* go : world.RootObjects())
            if (go->name() == "Popup") Destroy(go);
        world.Frame();
        int clicks = 0;
        Button* b = MakeButton("Target", {0, 0}, {200, 80}, &clicks);
        // Runs after the button is made, which is what makes the cover and the glass later
        // siblings, drawn above it.
        c.arrange(b);
        FingerDown(1, Centre());
        FingerUp(1);
        MousePress(Centre({-20, 10}));
        MouseRelease(Centre({-20, 10}));
        EXPECT_EQ(clicks, 2 * c.clicks) << c.what;
    }
}

TEST_F(PointerTest, TwoFingersPressTwoButtonsAtOnce) {
    int left = 0, right = 0;
    MakeButton("Left", {-300, 0}, {100, 100}, &left);
    MakeButton("Right", {300, 0}, {100, 100}, &right);
    // Injected directly because FingerDown would run a frame between the two touches, and both
    // must begin in the same one. They are then lifted in the opposite order, one per frame, to
    // show that each finger releases only its own button.
    InputInjector::TouchBegan(0, Centre({-300, 0}));
    InputInjector::TouchBegan(1, Centre({300, 0}));
    world.Frame();
    InputInjector::TouchEnded(1);
    world.Frame();
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 1);
    InputInjector::TouchEnded(0);
    world.Frame();
    EXPECT_EQ(left, 1);
}

// A horizontal slider 200 units wide at the canvas centre, with a fill and a 20-unit handle.
struct SliderParts {
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
};

class SliderTest : public ls::testing::UiFixture {
protected:
    SliderParts MakeSlider(float lo, float hi, bool whole) {
        RectTransform* root = Element("Zoom", nullptr, {0, 0}, {200, 20});
        // Gives presses beside the handle something to hit.
        root->gameObject()->AddComponent<Image>();
        RectTransform* fillArea = Element("Fill Area", root->transform(), {}, {});
        fillArea->Stretch();
        RectTransform* fill = Element("Fill", fillArea->transform(), {}, {0, 0});
        fill->gameObject()->AddComponent<Image>();
        RectTransform* area = Element("Handle Slide Area", root->transform(), {}, {});
        area->Stretch();
        RectTransform* handle = Element("Handle", area->transform(), {}, {20, 20});
        handle->gameObject()->AddComponent<Image>();
        Slider* s = root->gameObject()->AddComponent<Slider>();
        s->fillRect = fill;
        s->handleRect = handle;
        s->minValue = lo;
        s->maxValue = hi;
        s->wholeNumbers = whole;
        // std::get throws if an event carries anything but a float.
        s->onValueChanged.AddListener([this](const MessageArg& a) { changes.push_back(std::get<float>(a)); });
        world.Frame();
        return {s, fill, handle};
    }
    // The screen point at a fraction of the slider's length.
    static Vector2 Along(float f) { return Centre({-100 + 200 * f, 0}); }
    std::vector<float> changes;
};

TEST_F(SliderTest, FingerDragSetsWholeNumbersAndFiresOncePerChange) {
    SliderParts p = MakeSlider(0, 10, true);
    // 0.31 of the range 0 to 10 is 3.1, which rounds to 3; 0.68 below gives 6.8, so 7.
    FingerDown(7, Along(0.31f));  // a press off the handle jumps there
    EXPECT_EQ(p.slider->value(), 3);
    FingerMove(7, Along(0.33f));  // still 3: no event
    FingerMove(7, Along(0.68f));
    FingerMove(7, Along(1.5f));  // past the end stops at the maximum
    FingerUp(7);
    EXPECT_EQ(p.slider->value(), 10);
    EXPECT_EQ(changes, (std::vector<float>{3, 7, 10}));
    // Fill and handle follow the value.
    world.Frame();
    EXPECT_FLOAT_EQ(p.fill->anchorMax.x, 1);
    EXPECT_NEAR(p.handle->screenRect().center().x, 740, 1e-3);
}

TEST_F(SliderTest, HandleDragsFromWhereItWasTakenAndRangeLimitsHold) {
    SliderParts p = MakeSlider(0.5f, 1.5f, false);
    p.slider->setValue(1);  // from code: fires too
    ASSERT_EQ(changes, (std::vector<float>{1}));
    world.Frame();
    EXPECT_NEAR(p.handle->screenRect().center().x, 640, 1e-3);
    // Taking the handle 6 px right of its centre does not move it; dragging 50 px moves it a quarter.
    FingerDown(1, Along(0.53f));
    // The finger lands at x = 646, on the handle, which spans 630 to 650. The drag to 696 is 50 of
    // 200 units, a quarter of a range of 1, so 1 becomes 1.25. Had the handle jumped to the
    // finger, the result would be 1.28.
    EXPECT_FLOAT_EQ(p.slider->value(), 1);
    FingerMove(1, Along(0.78f));
    EXPECT_NEAR(p.slider->value(), 1.25f, 1e-4);
    FingerUp(1);
    world.Frame();
    EXPECT_NEAR(p.fill->anchorMax.x, 0.75f, 1e-4);
    // A range changed in code clamps the value as read; set values are clamped and rounded.
    p.slider->maxValue = 1.1f;
    EXPECT_FLOAT_EQ(p.slider->value(), 1.1f);
    p.slider->wholeNumbers = true;
    p.slider->minValue = 0;
    p.slider->maxValue = 3;
    // Drops the events from the drag so that only the calls below are compared.
    changes.clear();
    p.slider->setValue(2.3f);
    p.slider->setValue(2.4f);  // rounds to the same 2: no second event
    p.slider->setValue(-5);
    EXPECT_EQ(changes, (std::vector<float>{2, 0}));
    p.slider->SetValueWithoutNotify(2);
    EXPECT_EQ(p.slider->value(), 2);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(SliderTest, EveryDirectionGrowsFromItsStart) {
    struct Case {
        SliderDirection direction;
        Vector2 press;  // 30% of the way from the start end
    };
    // The slider is 200 x 200 here, so both axes have room.
    const Case cases[] = {
        {SliderDirection::LeftToRight, Centre({-40, 0})},
        {SliderDirection::RightToLeft, Centre({40, 0})},
        {SliderDirection::BottomToTop, Centre({0, -40})},
        {SliderDirection::TopToBottom, Centre({0, 40})},
    };
    SliderParts p = MakeSlider(0, 1, false);
    p.slider->GetComponent<RectTransform>()->sizeDelta = {200, 200};
    for (const Case& c : cases) {
        p.slider->direction = c.direction;
        // Puts the handle back at the start end, and the frame lays it out for the new direction,
        // so the press lands away from it and jumps.
        p.slider->SetValueWithoutNotify(0);
        world.Frame();
        FingerDown(1, c.press);
        FingerUp(1);
        EXPECT_NEAR(p.slider->value(), 0.3f, 1e-4) << static_cast<int>(c.direction);
        // The handle is drawn where the finger was.
        world.Frame();
        const Rect h = p.handle->screenRect();
        // The handle is 20 units long, so a hit here places its centre within about 10 units of
        // the press.
        EXPECT_TRUE(UISystem::Get()->Raycast(c.press) == p.handle->GetComponent<Image>())
            << static_cast<int>(c.direction) << " handle at " << h.x << "," << h.y;
    }
}

TEST_F(SliderTest, NotInteractableSliderIgnoresDrags) {
    SliderParts p = MakeSlider(0, 1, false);
    p.slider->interactable = false;
    // Both a jump on the press and a drag afterwards would leave the value above 0.
    FingerDown(1, Along(0.9f));
    FingerMove(1, Along(0.2f));
    FingerUp(1);
    EXPECT_EQ(p.slider->value(), 0);
    EXPECT_TRUE(changes.empty());
}

}  // namespace
