// Touch zones at the reference screen and an odd one, sticks and look pads fed by fingers, the first-touch
// event, and the touch-zone controller with a zone of no size.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"
#include "game/player/FPSInputControllerMobileKit.h"
#include "game/player/SwipeChecker.h"
#include "game/player/TouchScreenValKit.h"

using namespace ls;

namespace {

// Package positions have the origin at the bottom left: drawing y = 720 - y.
TEST(TouchScreenValKit, ZonesAnchorToTheScreenAndCountTheirEdgesAsInside) {
    World world(WorldOptions{.screenWidth = 1280, .screenHeight = 720});
    struct Case {
        const char* what;
        int width;
        TouchPosition anchor;
        Rect area, expected;
    };
    // An offset counts from the anchored edge, and negative values move up or left. Bottom left: y
    // = 720 - 200 - 20 = 500. Middle right: x = 1280 - 200 - 10 = 1070 and y = 360 - 50 = 310. The
    // odd width shows that the half is cut to a whole pixel before the zone's own half is taken
    // off: 640 - 50 = 590, not 590.5.
    const Case cases[] = {
        {"bottom left", 1280, TouchPosition::BottomLeft, {20, -20, 200, 200}, {20, 500, 200, 200}},
        {"top, even width", 1280, TouchPosition::Top, {0, 10, 100, 50}, {590, 10, 100, 50}},
        {"top, odd width: half of 1281 is 640",
         1281,
         TouchPosition::Top,
         {0, 10, 100, 50},
         {590, 10, 100, 50}},
        {"middle right", 1280, TouchPosition::MiddleRight, {-10, 0, 200, 100}, {1070, 310, 200, 100}},
        {"bottom right", 1281, TouchPosition::BottomRight, {-20, -20, 100, 100}, {1161, 600, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The resolution has to be set before the zone is built, since AreaTouch is read right
        // after construction with no frame in between.
        Screen::SetResolution(c.width, 720);
        TouchScreenValKit zone(c.area, c.anchor);
        EXPECT_EQ(zone.AreaTouch.x, c.expected.x);
        EXPECT_EQ(zone.AreaTouch.y, c.expected.y);
        EXPECT_EQ(zone.AreaTouch.width, c.expected.width);
        EXPECT_EQ(zone.AreaTouch.height, c.expected.height);
    }
    // The last case left the width at 1281. The zone below covers drawing x 20 to 220 and y 500 to
    // 700.
    Screen::SetResolution(1280, 720);
    TouchScreenValKit zone({20, -20, 200, 200}, TouchPosition::BottomLeft);
    EXPECT_TRUE(zone.Contains({120, 120}));  // drawing y 600
    EXPECT_TRUE(zone.Contains({20, 220}));   // the top left corner itself
    EXPECT_TRUE(zone.Contains({220, 20}));   // the bottom right corner
    EXPECT_FALSE(zone.Contains({19.5f, 120}));
    // Drawing y is 720 - 221 = 499, one pixel above the top edge.
    EXPECT_FALSE(zone.Contains({120, 221}));
    // A zero width or a negative height makes a zone invalid, and it then refuses even the
    // screen's centre, where it is anchored.
    for (Rect bad : {Rect(0, 0, 0, 100), Rect(0, 0, 100, -5)}) {
        TouchScreenValKit none(bad, TouchPosition::Middle);
        EXPECT_FALSE(none.valid());
        EXPECT_FALSE(none.Contains({640, 360}));
    }
}

// Drives one centred zone with injected fingers. The zone keeps reference points between calls, so
// the tests query it after the frame that delivers a touch; skipping or repeating a query can
// change later results.
class TouchZoneTest : public ::testing::Test {
protected:
    TouchZoneTest()
        : world(WorldOptions{.fixedFrameTime = 0.02f}), zone({0, 0, 400, 400}, TouchPosition::Middle) {}
    // Must stay declared before the zone: members are built in this order, and the zone works out
    // its area from the screen.
    World world;
    TouchScreenValKit zone;  // drawing x 440 to 840, y 160 to 560; centre (640, 360)
};

TEST_F(TouchZoneTest, AStickPointsFromWhereTheFingerCameDownAndSumsTwoFingers) {
    InputInjector::TouchBegan(0, {600, 360});
    world.Frame();
    // The finger has just come down, so this call sets the reference point and there is no
    // movement yet.
    EXPECT_EQ(zone.OnTouchDirection(false), Vector2());
    InputInjector::TouchMoved(0, {630, 400});  // right 30, up 40
    world.Frame();
    const Vector2 d = zone.OnTouchDirection(false);
    // The movement (30, 40) has length 50, so the direction is scaled to length 1: (0.6, 0.8),
    // with y up.
    EXPECT_NEAR(d.x, 0.6f, 1e-4f);
    EXPECT_NEAR(d.y, 0.8f, 1e-4f);
    // A second finger: the reference is shared, the movements add up.
    InputInjector::TouchBegan(1, {600, 360});
    world.Frame();
    // The result is not needed, but the call lets the zone see the second finger in the frame it
    // comes down.
    zone.OnTouchDirection(false);
    InputInjector::TouchMoved(0, {640, 360});  // right 40 of the reference
    InputInjector::TouchMoved(1, {600, 320});  // down 40
    world.Frame();
    // Measured from (600, 360), the fingers give (40, 0) and (0, -40). Their sum (40, -40) is
    // scaled to length 1, about (0.707, -0.707).
    const Vector2 two = zone.OnTouchDirection(false);
    EXPECT_NEAR(two.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(two.y, -std::sqrt(0.5f), 1e-4f);
}

TEST_F(TouchZoneTest, ALookPadDragsFromTheNextFrameAndAFingerSlidingInStartsWhereItEnters) {
    InputInjector::TouchBegan(0, {640, 360});
    world.Frame();
    EXPECT_EQ(zone.OnDragDirection(true), Vector2()) << "the first frame";
    InputInjector::TouchMoved(0, {660, 350});
    world.Frame();
    const Vector2 d = zone.OnDragDirection(true);
    // From (640, 360) to (660, 350) is 20 right and 10 down. Unlike the stick, a drag is not
    // scaled to length 1, and down counts as positive.
    EXPECT_FLOAT_EQ(d.x, 20);
    EXPECT_FLOAT_EQ(d.y, 10) << "pixels, y down";
    world.Frame();  // the finger rests: the reference has moved half way
    // The reference went from x 640 to 650, half way to the finger at 660, which leaves 10.
    EXPECT_FLOAT_EQ(zone.OnDragDirection(true).x, 10);
    InputInjector::TouchEnded(0);
    // Queried once in the frame that ends the touch and followed by an empty frame, so the next
    // finger starts with no drag in progress.
    world.Frame();
    zone.OnDragDirection(true);
    world.Frame();

    // Down outside the zone, then into it: no jump from a stale reference point.
    InputInjector::TouchBegan(3, {100, 100});
    world.Frame();
    EXPECT_EQ(zone.OnDragDirection(true), Vector2());
    InputInjector::TouchMoved(3, {700, 300});
    world.Frame();
    EXPECT_EQ(zone.OnDragDirection(true), Vector2()) << "its first sample inside is its start";
    InputInjector::TouchMoved(3, {704, 300});
    world.Frame();
    // Counted from the entry point at x 700; measured from where the finger came down it would be
    // 604.
    EXPECT_FLOAT_EQ(zone.OnDragDirection(true).x, 4);
}

TEST_F(TouchZoneTest, APressIsARestingFingerAndAReleaseIsAFingerLiftedInside) {
    InputInjector::TouchBegan(0, {640, 360});
    world.Frame();
    EXPECT_TRUE(zone.OnTouchPress());
    InputInjector::TouchMoved(0, {650, 360});
    world.Frame();
    // A press needs a finger that did not move in this frame, so one frame without movement is
    // enough to bring it back.
    EXPECT_FALSE(zone.OnTouchPress()) << "sliding";
    world.Frame();
    EXPECT_TRUE(zone.OnTouchPress()) << "resting again";
    EXPECT_FALSE(zone.OnTouchRelease());
    InputInjector::TouchEnded(0);
    world.Frame();
    // The lifted finger counts as a release in this frame and no longer as a press, so the two do
    // not overlap.
    EXPECT_TRUE(zone.OnTouchRelease());
    EXPECT_FALSE(zone.OnTouchPress());
}

TEST(SwipeChecker, FiresOnceAtTheFirstTouchOrClick) {
    World world;
    auto* s = GameObject::Create("Hint")->AddComponent<SwipeChecker>();
    int fired = 0;
    s->onSwipeEvent.AddListener([&] { ++fired; });
    world.RunFrames(3);
    EXPECT_EQ(fired, 0);
    InputInjector::TouchBegan(0, {100, 100});
    world.Frame();
    EXPECT_EQ(fired, 1);
    InputInjector::TouchEnded(0);
    world.Frame();
    // A new touch and a click arrive together after the first touch has ended, and neither may
    // raise the event again.
    InputInjector::TouchBegan(1, {300, 100});
    InputInjector::MouseButton(0, true);
    world.Frame();
    EXPECT_EQ(fired, 1);
}

TEST(FPSInputControllerMobileKit, AZoneOfNoSizeIsReportedOnceAndTakesNoTouches) {
    World world;
    LogCapture log;
    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(R"({"objects": [{"name": "Player", "components": [
        {"type": "FPSInputControllerMobileKit",
         "touchMove": {"Position": "BottomLeft", "ButtonArea": [20, -20, 200, 200]},
         "touchAim": {"Position": "BottomRight", "ButtonArea": [0, 0, 0, 300]},
         "touchShoot": {"Position": "MiddleRight", "ButtonArea": [-20, 0, 120, -1]},
         "touchZoom": {"Position": "TopRight", "ButtonArea": [-20, 20, 100, 100]}}]}]})"),
                                        "zones.json", err))
        << err;
    // The aim zone has width 0 and the shoot zone height -1. The total of two lines shows that the
    // valid move and zoom zones log nothing. No frame has run yet, so the reports come from
    // loading.
    EXPECT_EQ(log.Count("touchAim"), 1);
    EXPECT_EQ(log.Count("touchShoot"), 1);
    EXPECT_EQ(log.lines().size(), 2u);
    InputInjector::TouchBegan(0, {1200, 100});
    world.RunFrames(3);  // no holder or controller on the object: nothing to drive, nothing breaks
    auto* c = GameObject::Find("Player")->GetComponent<FPSInputControllerMobileKit>();
    // A zone read from scene data is anchored like one built in code: 720 - 200 - 20 = 500.
    EXPECT_FLOAT_EQ(c->touchMove.AreaTouch.y, 500);
}

}  // namespace
