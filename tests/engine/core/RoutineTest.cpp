/*
 * Drives coroutines through a World frame by frame and checks when each kind of wait lets them go
 * on. The test component starts a routine, the world advances by whole frames, and the marks the
 * routine leaves tell how far it came. Waits covered are game time, real time, physics steps, the
 * next frame and another routine. The later tests cover how routines end: with their object, by a
 * stop from inside or outside, or by never starting on an inactive object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace ls;

namespace {
class Runner : public Behaviour {
public:
    std::vector<std::pair<std::string, int>> marks;  // what happened, in which frame
    // Routines leave marks beside their waits, so a test can tell from the log which wait has been
    // passed.
    void Mark(const std::string& m) { marks.push_back({m, Time::frameCount}); }

    Routine Seconds(float s) {
        Mark("begin");
        co_await WaitForSeconds(s);
        Mark("end");
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        Mark("real");
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        Mark("fixed");
    }
    Routine Child() {
        Mark("child-begin");
        co_await NextFrame();
        co_await NextFrame();
        Mark("child-end");
    }
    Routine Parent() {
        Mark("parent-begin");
        co_await Child();
        Mark("parent-end");
    }
    Routine Forever() {
        for (;;) {
            Mark("tick");
            co_await NextFrame();
        }
    }
    Routine StopsItself() {
        Mark("a");
        // The stop comes while the routine is still running, so the wait below is where it ends
        // for good.
        StopAllCoroutines();
        co_await NextFrame();
        Mark("never");
    }
    int Count(const std::string& m) const {
        int n = 0;
        for (auto& [k, f] : marks) n += k == m;
        return n;
    }
    // Gives the frame of the first mark with that name, or -1 if there is none.
    int FrameOf(const std::string& m) const {
        for (auto& [k, f] : marks)
            if (k == m) return f;
        return -1;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Must stay above the runner: members are built in order, and the runner's object is created
    // in this world.
    World world;
    Runner* r = GameObject::Create("runner")->AddComponent<Runner>();
};
}  // namespace

TEST_F(RoutineTest, WaitForSecondsCountsGameTime) {
    world.Frame();
    r->StartCoroutine(r->Seconds(0.5f));
    EXPECT_EQ(r->Count("begin"), 1) << "a routine runs at once up to its first wait";
    world.RunFrames(29);
    // 29 frames of 1/60 s make about 0.483 s, just short of the wait.
    EXPECT_EQ(r->Count("end"), 0);
    world.Frame();  // 30 frames of 1/60 = 0.5 s
    EXPECT_EQ(r->Count("end"), 1);
}

TEST_F(RoutineTest, TimeScaleStretchesGameWaitsButNotRealtimeWaits) {
    Time::SetTimeScale(0);
    r->StartCoroutine(r->Seconds(0.1f));
    r->StartCoroutine(r->Realtime(0.1f));
    // Twelve frames give 0.2 s of unscaled time, enough for the 0.1 s realtime wait, while game
    // time stands still.
    world.RunFrames(12);
    EXPECT_EQ(r->Count("end"), 0);
    EXPECT_EQ(r->Count("real"), 1);
    Time::SetTimeScale(0.5f);
    world.RunFrames(11);  // 11/120 game seconds
    EXPECT_EQ(r->Count("end"), 0);
    world.RunFrames(1);
    EXPECT_EQ(r->Count("end"), 1);
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentWhenItEnds) {
    world.Frame();
    r->StartCoroutine(r->Parent());
    EXPECT_EQ(r->Count("child-begin"), 1);
    world.Frame();
    // The child waits for two frames, so after the first one it still holds its parent back.
    EXPECT_EQ(r->Count("parent-end"), 0);
    world.Frame();
    EXPECT_EQ(r->Count("child-end"), 1);
    EXPECT_EQ(r->Count("parent-end"), 1);
    EXPECT_EQ(r->FrameOf("child-end"), r->FrameOf("parent-end"));
}

TEST_F(RoutineTest, WaitForFixedUpdateResumesAfterAPhysicsStep) {
    Time::SetTimeScale(0);
    r->StartCoroutine(r->Fixed());
    world.RunFrames(3);
    EXPECT_EQ(r->Count("fixed"), 0) << "no physics step while time stands";
    Time::SetTimeScale(1);
    world.Frame(0.02f);
    EXPECT_EQ(r->Count("fixed"), 1);
}

TEST_F(RoutineTest, RoutinesEndWithTheirObject) {
    r->StartCoroutine(r->Forever());
    world.RunFrames(2);
    int ticks = r->Count("tick");
    // One tick comes from the start itself and one from each of the two frames.
    EXPECT_EQ(ticks, 3);
    Ref<Runner> ref(r);
    r->gameObject()->SetActive(false);
    world.RunFrames(3);
    EXPECT_EQ(r->Count("tick"), ticks) << "deactivation ends routines";
    r->gameObject()->SetActive(true);
    world.RunFrames(3);
    EXPECT_EQ(r->Count("tick"), ticks) << "and they do not come back";

    r->StartCoroutine(r->Forever());
    Destroy(r->gameObject());
    world.RunFrames(3);
    // The handle reads as empty once its object is destroyed, so the test must not use r from here
    // on.
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, StoppingFromInsideAndFromOutside) {
    r->StartCoroutine(r->StopsItself());
    world.RunFrames(3);
    EXPECT_EQ(r->Count("a"), 1);
    EXPECT_EQ(r->Count("never"), 0);

    Coroutine c = r->StartCoroutine(r->Forever());
    world.Frame();
    r->StopCoroutine(c);
    int ticks = r->Count("tick");
    world.RunFrames(3);
    EXPECT_EQ(r->Count("tick"), ticks);
}

TEST_F(RoutineTest, InactiveObjectsCannotStartRoutines) {
    r->gameObject()->SetActive(false);
    // The returned handle is empty and the body does not even reach its first mark.
    EXPECT_FALSE(r->StartCoroutine(r->Forever()));
    EXPECT_EQ(r->Count("tick"), 0);
}
