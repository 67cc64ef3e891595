/*
 * Drives an Animator frame by frame and checks the state, normalised time and posed transforms
 * after chosen frames. A test builds a rig or loads a scene, assigns a controller from a fixture
 * file or inline JSON, then sets parameters or calls Play and CrossFade between world frames.
 * Parameters are acted on in the next frame, so a frame runs before the state is read. Expected
 * times are counted in steps of 1/60 s, so the number of frames between two checks is part of what
 * is tested.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"

using namespace ls;
using ls::test::AnimTest;
using ls::test::YawOf;

namespace {
// Must match the step of a plain world.Frame(), because expected times are a frame count times
// this value. For a clip one second long the normalised time equals the seconds played.
constexpr float kDt = 1.0f / 60.0f;

class AnimatorTest : public AnimTest {
protected:
    // Puts an Animator with the shared rifle controller on a fresh rig. EXPECT is used because a
    // gtest ASSERT returns void and cannot sit in a function with a result; after a failed load
    // the Animator is still returned.
    Animator* RifleAnimator() {
        GameObject* model = Rig();
        auto* a = model->AddComponent<Animator>();
        std::string err;
        a->controller = Assets::Load<AnimatorController>("rifle.controller.json", err);
        EXPECT_TRUE(a->controller) << err;
        return a;
    }
};
}  // namespace

TEST_F(AnimatorTest, TriggerRunsThroughShootAndBackWithTheRightTimeEachFrame) {
    // Loaded through a scene, as game content is.
    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(R"({"objects": [
        {"name": "Rifle", "components": [{"type": "Animator", "controller": "rifle.controller.json"}],
         "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]}]})"),
                                        "rifle.json", err))
        << err;
    auto* a = GameObject::Find("Rifle")->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    Transform* armT = GameObject::Find("Arm")->transform();
    Transform* handT = GameObject::Find("Hand")->transform();

    world.RunFrames(10);
    auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_NEAR(info.normalizedTime, 10 * kDt, 1e-4);
    EXPECT_NEAR(armT->localPosition().x, 10 * kDt, 1e-4);  // idle moves the arm from 0 to 1 over its second

    a->SetTrigger("Shoot");
    // This frame's update sees the trigger and enters Shoot at time 0; the first step inside Shoot
    // comes a frame later.
    world.Frame();
    info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Shoot"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0);
    EXPECT_FLOAT_EQ(info.length, 0.24f);
    EXPECT_FALSE(a->GetBool("Shoot")) << "the transition consumes its trigger";
    EXPECT_NEAR(armT->localPosition().x, 10, 1e-4);

    // Shoot lasts 0.24 s: 14 frames inside it, and the 15th crosses its exit time back into Idle.
    for (int k = 1; k <= 14; ++k) {
        world.Frame();
        info = a->GetCurrentAnimatorStateInfo(0);
        ASSERT_TRUE(info.IsName("Shoot")) << "frame " << k;
        // After 14 steps the clock is at 0.2333 s, or 0.972 normalised, and the hand has turned
        // 87.5 of its 90 degrees.
        EXPECT_NEAR(info.normalizedTime, k * kDt / 0.24f, 1e-4) << "frame " << k;
        EXPECT_NEAR(YawOf(handT), 90 * k * kDt / 0.24f, 0.05) << "frame " << k;
    }
    world.Frame();
    info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    // Step 15 reaches 0.25 s, 0.01 s past the end, and that excess is dropped: Idle starts at
    // exactly 0.
    EXPECT_FLOAT_EQ(info.normalizedTime, 0);
    EXPECT_NEAR(armT->localPosition().x, 0, 1e-5);
    EXPECT_NEAR(YawOf(handT), 0, 1e-3) << "Idle does not animate the hand: it returns to rest";
    world.Frame();
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, kDt, 1e-5);

    // The clip's missing path is skipped and creates nothing.
    EXPECT_EQ(GameObject::Find("Ghost"), nullptr);
}

TEST_F(AnimatorTest, TriggerChainsThroughTwoStatesByExitTimeAndBack) {
    // Idle -> Shoot on the trigger, then Shoot -> Bolt -> Idle as each reaches its end.
    std::string err;
    auto controller = AnimatorController::Parse(R"({
        "parameters": [{"name": "Fire", "type": "trigger"}],
        "states": [{"name": "Idle", "clip": "idle.clip.json"}, {"name": "Shoot", "clip": "shoot.clip.json"},
                   {"name": "Bolt", "clip": "pose_b.clip.json", "loop": false, "speed": 1.1}],
        "transitions": [{"from": "Idle", "to": "Shoot", "conditions": [{"param": "Fire", "mode": "If"}]},
                        {"from": "Shoot", "to": "Bolt", "hasExitTime": true, "exitTime": 1},
                        {"from": "Bolt", "to": "Idle", "hasExitTime": true, "exitTime": 1}]})",
                                                "chain.controller.json", err);
    ASSERT_TRUE(controller) << err;
    Rig();
    auto* a = arm->parent()->gameObject()->AddComponent<Animator>();
    a->controller = controller;
    world.RunFrames(5);
    a->SetTrigger("Fire");

    struct Phase {
        const char* state;
        int frames;       // frames spent in the state, the frame of entry (at time 0) included
        double perFrame;  // normalised time gained each later frame
    };
    // Shoot shows its entry frame plus 14 steps, since the 15th reaches 0.25 s and leaves. Bolt
    // gains 1.1/60 a frame: 54 steps reach 0.99 and stay, the 55th would reach 1.008 and leaves,
    // so with its entry frame it shows for 55.
    const Phase phases[] = {{"Shoot", 15, kDt / 0.24}, {"Bolt", 55, kDt * 1.1}, {"Idle", 5, kDt}};
    int frame = 0;
    for (const Phase& p : phases) {
        for (int k = 0; k < p.frames; ++k, ++frame) {
            world.Frame();
            const auto info = a->GetCurrentAnimatorStateInfo(0);
            ASSERT_TRUE(info.IsName(p.state))
                << "frame " << frame << " wants " << p.state << ", has " << info.name;
            EXPECT_NEAR(info.normalizedTime, k * p.perFrame, 1e-4) << p.state << " frame " << k;
        }
    }
    EXPECT_NEAR(YawOf(hand), 0, 1e-3) << "Idle does not key the hand: back at rest";
    EXPECT_FALSE(a->GetBool("Fire")) << "consumed once, so the chain ran once";
}

TEST_F(AnimatorTest, TriggerSetWhileItCannotFireWaitsForItsTransition) {
    Animator* a = RifleAnimator();
    world.Frame();
    a->SetTrigger("Shoot");
    world.Frame();
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Shoot"));
    // Any-state transitions do not lead back into the state they come from, so this one waits.
    a->SetTrigger("Shoot");
    // The second trigger stays set through these frames. Five steps leave Shoot at 0.347, while a
    // restart would have put its clock back.
    world.RunFrames(5);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Shoot"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 5 * kDt / 0.24f, 1e-4) << "not restarted";
    EXPECT_TRUE(a->GetBool("Shoot"));
    world.RunFrames(10);  // back to Idle on frame 15 of Shoot
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Frame 15 only returned to Idle; the waiting trigger fires in the frame after it, not in the
    // same one.
    world.Frame();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Shoot"));
    EXPECT_FALSE(a->GetBool("Shoot"));

    // A reset trigger fires nothing.
    world.RunFrames(15);
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    a->SetTrigger("Shoot");
    a->ResetTrigger("Shoot");
    world.Frame();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, TransitionBlendsThePoseByElapsedFraction) {
    Animator* a = RifleAnimator();
    a->Play("A");
    world.Frame();
    a->SetFloat("movementX", 1);
    world.Frame();  // A -> B begins: 0.5 s of blend
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
    // Fifteen steps are 0.25 s of the 0.5 s blend, so both states weigh one half: the arm lies
    // between A's 0 and B's 2, the hand between 0 and 90 degrees.
    world.RunFrames(15);
    // Half-way: position, rotation and scale each midway, the rotation along the arc.
    EXPECT_NEAR(arm->localPosition().x, 1, 1e-3);
    EXPECT_NEAR(arm->localScale().x, 2, 1e-3) << "A leaves scale alone: the rest scale fills its share";
    EXPECT_NEAR(YawOf(hand), 45, 0.1);
    world.RunFrames(15);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
    // B's clock started with the blend, so it stands at 0.5 rather than 0 when B becomes the
    // current state.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 30 * kDt, 1e-4)
        << "the destination ran during the blend";
    EXPECT_NEAR(arm->localPosition().x, 2, 1e-4);
    EXPECT_NEAR(YawOf(hand), 90, 0.05);

    // CrossFade blends the same way without a transition in the controller.
    a->CrossFade("A", 0.2f);
    world.Frame();  // the fade starts its clock in the frame it was asked for
    // Twelve steps make up the 0.2 s fade; after six the arm is half-way from B's 2 to A's 0.
    world.RunFrames(6);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_NEAR(arm->localPosition().x, 1, 1e-3);
    world.RunFrames(6);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_NEAR(arm->localPosition().x, 0, 1e-4);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsPoseAndTimeAndTimeScaleSlowsIt) {
    Animator* a = RifleAnimator();
    world.RunFrames(12);
    const float heldX = arm->localPosition().x;
    a->setEnabled(false);
    arm->setLocalPosition({-7, 0, 0});  // nobody poses it while disabled
    world.RunFrames(20);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 12 * kDt, 1e-4);
    EXPECT_FLOAT_EQ(arm->localPosition().x, -7);
    a->setEnabled(true);
    world.Frame();
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 13 * kDt, 1e-4)
        << "carries on where it stopped";
    EXPECT_NEAR(arm->localPosition().x, heldX + kDt, 1e-4);

    // Game time drives it: half the time scale, half the step; speed multiplies on top.
    Time::SetTimeScale(0.5f);
    // Six frames at half scale are worth three full steps, 13 to 16. With speed 2 on top the next
    // six are worth six, 16 to 22.
    world.RunFrames(6);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 16 * kDt, 1e-4);
    a->speed = 2;
    world.RunFrames(6);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 22 * kDt, 1e-4);
    // The time scale is static and would outlive this test. There is no ASSERT above that could
    // return before it is put back.
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndKeepsARunningStateUnlessGivenATime) {
    Animator* a = RifleAnimator();
    a->Play("B", -1, 0.5f);
    // Read without running a frame first, because the jump happens inside Play itself.
    auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("B"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    world.Frame();
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f)
        << "the frame of the jump holds its time";
    // After the held frame three steps run. Play without a time leaves the running B alone, so the
    // next frame makes the fourth step; Play with a time, as with 0 below, restarts it.
    world.RunFrames(3);
    a->Play("B");
    world.Frame();
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 4 * kDt, 1e-4) << "already playing";
    a->Play("B", 0, 0);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);

    // The calls below name an unknown state, an unknown parameter and a parameter of another type.
    // They are logged, B stays current, and the repeated Play adds no second line.
    LogCapture log;
    a->Play("Nowhere");
    a->Play("Nowhere");
    a->SetFloat("hardleDetect", 1);
    a->SetFloat("Shoot", 1);  // a trigger, not a float
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_EQ(log.Count("Nowhere"), 1) << "warned once per animator";
    EXPECT_EQ(log.Count("hardleDetect"), 1);
    EXPECT_EQ(log.Count("\"Shoot\" is a trigger"), 1);
}

TEST_F(AnimatorTest, RebindFindsAPathAddedLater) {
    // Built by hand instead of with Rig(), so that Arm does not exist yet when the clip's paths
    // are first resolved.
    GameObject* model = GameObject::Create("Model");
    auto* a = model->AddComponent<Animator>();
    std::string err;
    a->controller = Assets::Load<AnimatorController>("rifle.controller.json", err);
    a->Play("B");
    world.Frame();  // no Arm yet: skipped
    Transform* late = GameObject::Create("Arm", model->transform())->transform();
    world.Frame();
    // B poses the arm at 2, so 0 shows that the earlier binding is kept from frame to frame until
    // Rebind.
    EXPECT_FLOAT_EQ(late->localPosition().x, 0);
    a->Rebind();
    world.Frame();
    EXPECT_FLOAT_EQ(late->localPosition().x, 2);
}

namespace {
// One row of the condition table: a parameter starts at `initial`, `set` changes it, and `fires`
// says whether the next frame leaves From. `initial` is pasted into the JSON unquoted, so it must
// be a valid JSON literal. `set` is a plain function pointer, so its lambdas cannot capture.
struct ConditionCase {
    const char* type;
    const char* initial;  // a default under which the transition does not fire
    const char* mode;
    float threshold;
    void (*set)(Animator&);
    bool fires;
};
}  // namespace

TEST_F(AnimatorTest, ConditionModesCompareParametersAsDeclared) {
    // Greater with 0.5 against 0.5 and Less with 2 against 2 must not fire: both comparisons are
    // strict. The last row sets nothing and shows that a trigger at rest does not satisfy If.
    const ConditionCase cases[] = {
        {"float", "0.5", "Greater", 0.5f, [](Animator& a) { a.SetFloat("p", 0.6f); }, true},
        {"float", "0.5", "Greater", 0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
        {"float", "0.5", "Less", 0.5f, [](Animator& a) { a.SetFloat("p", 0.4f); }, true},
        {"int", "2", "Greater", 2, [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"int", "2", "Less", 2, [](Animator& a) { a.SetInteger("p", 2); }, false},
        {"int", "2", "Equals", 3, [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"int", "2", "Equals", 3, [](Animator& a) { a.SetInteger("p", 4); }, false},
        {"int", "3", "NotEqual", 3, [](Animator& a) { a.SetInteger("p", 4); }, true},
        {"int", "3", "NotEqual", 3, [](Animator& a) { a.SetInteger("p", 3); }, false},
        {"bool", "false", "If", 0, [](Animator& a) { a.SetBool("p", true); }, true},
        {"bool", "true", "IfNot", 0, [](Animator& a) { a.SetBool("p", false); }, true},
        {"bool", "true", "IfNot", 0, [](Animator& a) { a.SetBool("p", true); }, false},
        {"trigger", "false", "If", 0, [](Animator& a) { a.SetTrigger("p"); }, true},
        {"trigger", "false", "If", 0, [](Animator&) {}, false},
    };
    for (const ConditionCase& c : cases) {
        // std::to_string writes six decimals, so an int parameter meets a threshold such as
        // 3.000000. The states have no clips, so no rig is needed.
        std::string doc = std::string(R"({"parameters": [{"name": "p", "type": ")") + c.type +
                          R"(", "default": )" + c.initial +
                          R"(}], "states": [{"name": "From"}, {"name": "To"}],
            "transitions": [{"from": "From", "to": "To", "conditions": [{"param": "p", "mode": ")" +
                          c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + "}]}]}";
        std::string err;
        auto controller = AnimatorController::Parse(doc, "case.controller.json", err);
        ASSERT_TRUE(controller) << err;
        auto* a = GameObject::Create("m")->AddComponent<Animator>();
        a->controller = controller;
        world.Frame();
        // Without this frame on the default alone, a condition that held from the start would look
        // as if `set` had met it.
        ASSERT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("From"))
            << c.type << " " << c.mode << ": the default holds";
        c.set(*a);
        world.Frame();
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("To"), c.fires) << c.type << " " << c.mode;
    }
}

TEST_F(AnimatorTest, ExitTimeBelowOneGatesEachLoopOfALoopingState) {
    std::string err;
    auto controller = AnimatorController::Parse(R"({
        "parameters": [{"name": "go", "type": "bool"}],
        "states": [{"name": "Walk", "clip": "idle.clip.json"}, {"name": "Stop", "clip": "pose_a.clip.json"}],
        "transitions": [{"from": "Walk", "to": "Stop", "hasExitTime": true, "exitTime": 0.5,
                         "conditions": [{"param": "go", "mode": "If"}]}]})",
                                                "gate.controller.json", err);
    ASSERT_TRUE(controller) << err;
    Rig();
    auto* a = arm->parent()->gameObject()->AddComponent<Animator>();
    a->controller = controller;
    world.RunFrames(36);  // Walk at 0.6: past this loop's exit point
    a->SetBool("go", true);
    // The exit points are 0.5, 1.5 and so on. Frames 37 to 89 run with the condition true but
    // bring Walk only to 1.483, and having passed 0.5 earlier does not count.
    world.RunFrames(53);  // 1.48: still waiting for the next loop's 0.5
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    // Frame 90 lands on 1.5, where float rounding may fall either way; the second frame, at 1.517,
    // is clearly past it.
    world.RunFrames(2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Stop"));
}
