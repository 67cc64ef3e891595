/*
 * Drives the clip player frame by frame and checks clocks, weights and the poses that reach the
 * rig. Player builds the rig with four loaded clips, and the tests then start clips through Play,
 * CrossFade or PlayQueued and run frames. The expected times rest on one rule: the first frame
 * after a clip is started does not advance its clock, so n frames give n - 1 steps.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "engine/anim/Animation.h"

using namespace ls;
using ls::test::AnimTest;
using ls::test::YawOf;

namespace {
// The world's step per frame, which turns step counts into seconds.
constexpr float kDt = 1.0f / 60.0f;

class AnimationTest : public AnimTest {
protected:
    // idle (loops, moves the arm), Shoot (once, 0.24 s, turns the hand), pose_a and pose_b (held poses).
    Animation* Player(bool playAutomatically = false) {
        GameObject* model = Rig();
        auto* a = model->AddComponent<Animation>();
        std::string err;
        for (const char* path :
             {"idle.clip.json", "shoot.clip.json", "pose_a.clip.json", "pose_b.clip.json"}) {
            a->clips.push_back(Assets::Load<AnimationClip>(path, err));
            EXPECT_TRUE(a->clips.back()) << err;
        }
        // Index 0 is idle, which makes it the clip that Start plays when asked to.
        a->clip = a->clips[0];
        a->playAutomatically = playAutomatically;
        return a;
    }
};
}  // namespace

TEST_F(AnimationTest, PlayStopsTheOthersAndAClipPlayedOnceEndsOnItsLastPose) {
    Animation* a = Player(true);
    world.Frame();  // Start plays the default clip
    ASSERT_TRUE(a->IsPlaying("idle"));
    world.RunFrames(9);
    EXPECT_NEAR((*a)["idle"]->normalizedTime(), 9 * kDt, 1e-4)
        << "started in the first frame, stepped from the next";
    EXPECT_NEAR(arm->localPosition().x, 9 * kDt, 1e-4);

    ASSERT_TRUE(a->Play("Shoot"));
    EXPECT_FALSE(a->IsPlaying("idle"));
    EXPECT_FLOAT_EQ((*a)["idle"]->time, 0) << "stopping rewinds";
    AnimationState* shoot = (*a)["Shoot"];
    ASSERT_NE(shoot, nullptr);
    EXPECT_EQ(shoot->name(), "Shoot");
    EXPECT_FLOAT_EQ(shoot->length(), 0.24f);
    EXPECT_FLOAT_EQ(shoot->weight, 1);
    world.RunFrames(6);
    // Six frames are five steps; a restart would put the time back to 0.
    ASSERT_TRUE(a->Play("Shoot"));  // already playing: carries on
    EXPECT_NEAR(shoot->time, 5 * kDt, 1e-5);
    world.RunFrames(9);
    EXPECT_TRUE(a->IsPlaying("Shoot"));
    // Fourteen steps are 0.233 s, just short of 0.24 s, so the hand stands at 87.5 degrees.
    EXPECT_NEAR(YawOf(hand), 90 * 14 * kDt / 0.24f, 0.05);
    world.Frame();  // 15 steps: past its end
    EXPECT_FALSE(a->IsPlaying("Shoot"));
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(shoot->normalizedTime(), 0);
    EXPECT_NEAR(YawOf(hand), 90, 0.05) << "the end pose is shown, then held";
    EXPECT_NEAR(arm->localPosition().x, 10, 1e-5);
    world.RunFrames(3);
    EXPECT_NEAR(YawOf(hand), 90, 0.05);

    // No clip has this name: the lookup gives null and Play returns false.
    EXPECT_EQ((*a)["Reload"], nullptr);
    EXPECT_FALSE(a->Play("Reload"));
    EXPECT_FALSE(a->IsPlaying("Reload"));
}

TEST_F(AnimationTest, CrossFadeMixesByWeightAndStopsWhatFadedOut) {
    Animation* a = Player();
    a->Play("pose_a");
    world.Frame();
    a->CrossFade("pose_b", 0.5f);
    EXPECT_TRUE(a->IsPlaying("pose_b"));
    // Fifteen frames are 0.25 s, half of the fade; the weights move from the first frame on,
    // unlike the clock.
    world.RunFrames(15);
    EXPECT_NEAR((*a)["pose_a"]->weight, 0.5f, 1e-4);
    EXPECT_NEAR((*a)["pose_b"]->weight, 0.5f, 1e-4);
    // pose_b holds x at 2, as the end of this test shows, so half its weight gives 1.
    EXPECT_NEAR(arm->localPosition().x, 1, 1e-3);
    EXPECT_NEAR(YawOf(hand), 45, 0.1);
    EXPECT_NEAR(arm->localScale().x, 2, 1e-3) << "pose_a leaves scale alone: the rest scale fills its share";

    // Asking again every frame, as a creature's update does, neither restarts nor slows the fade.
    for (int i = 0; i < 15; ++i) {
        a->CrossFade("pose_b", 0.5f);
        world.Frame();
    }
    // Thirty frames in all fill the 0.5 s fade, so pose_a has no weight left and is stopped.
    EXPECT_FALSE(a->IsPlaying("pose_a"));
    EXPECT_FLOAT_EQ((*a)["pose_b"]->weight, 1);
    EXPECT_NEAR((*a)["pose_b"]->time, 29 * kDt, 1e-4) << "its clock started a frame after it was asked for";
    EXPECT_NEAR(arm->localPosition().x, 2, 1e-4);
}

TEST_F(AnimationTest, PlayQueuedWaitsForTheOthersToFinish) {
    Animation* a = Player();
    AnimationState* idle = a->PlayQueued("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(a->IsPlaying("idle")) << "nothing else plays: it starts at once";

    a->Play("Shoot");
    a->PlayQueued("pose_b");
    // Fourteen steps leave Shoot just short of its end, so the queue still waits.
    world.RunFrames(15);
    EXPECT_FALSE(a->IsPlaying("pose_b"));
    world.Frame();  // Shoot ends; the queued clip takes over
    EXPECT_FALSE(a->IsPlaying("Shoot"));
    EXPECT_TRUE(a->IsPlaying("pose_b"));
    EXPECT_FLOAT_EQ((*a)["pose_b"]->time, 0);
    world.Frame();
    EXPECT_NEAR(arm->localPosition().x, 2, 1e-5);

    // PlayNow does not wait; Stop clears the queue.
    a->PlayQueued("Shoot", QueueMode::PlayNow);
    EXPECT_TRUE(a->IsPlaying("Shoot"));
    EXPECT_FALSE(a->IsPlaying("pose_b"));
    a->PlayQueued("idle");
    a->Stop();
    // Idle loops, so if Stop had left it queued it would still be playing after these frames.
    world.RunFrames(20);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, WrapModesAndSpeed) {
    Animation* a = Player();
    a->Play("Shoot");
    AnimationState* shoot = (*a)["Shoot"];
    shoot->wrapMode = WrapMode::ClampForever;
    world.RunFrames(30);
    EXPECT_TRUE(a->IsPlaying("Shoot")) << "ClampForever holds its end and keeps playing";
    // The clock is not clamped with the pose: 0.483 s over 0.24 s is about 2.01.
    EXPECT_NEAR(shoot->normalizedTime(), 29 * kDt / 0.24f, 1e-3);
    EXPECT_NEAR(YawOf(hand), 90, 0.05);

    a->wrapMode = WrapMode::PingPong;  // the component's mode applies to states left at Default
    shoot->wrapMode = WrapMode::Default;
    // Rewinds the clock, so the next Play counts from 0.
    a->Stop();
    a->Play("Shoot");
    shoot->speed = 2;
    world.RunFrames(10);  // nine steps at double speed, 0.3 s: 0.06 s back from the end
    EXPECT_NEAR(YawOf(hand), 90 * 0.18f / 0.24f, 0.05);
}
