/*
 * Checks what animation clips do besides moving transforms: calling methods at event times, keying
 * a text's colour and switching objects on and off. Some tests run the same expectations through
 * both the Animation component and the Animator state machine. Events arrive in BiteLog, a
 * component on the animated object that records the calls; the fixture's `log` points to the one
 * in use. Frame counts allow for one difference between the players: a clip started by Animation
 * holds its clock for its first frame, while an Animator's default state advances at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AnimFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"

using namespace ls;
using ls::test::AnimTest;

namespace {

// Counts the clip's "Bite" calls and the frames they came in.
class BiteLog : public Behaviour {
public:
    void Bite(float damage) {
        ++count;
        lastDamage = damage;
        frames.push_back(Time::frameCount);
    }
    void Roar(const std::string& s) { roars.push_back(s); }
    int count = 0;
    float lastDamage = 0;
    std::vector<int> frames;
    std::vector<std::string> roars;
    template <class B>
    static void Describe(B& b) {
        // These strings are what a clip's "method" field is matched with. The parameter type fits
        // the argument the events carry: a float for Bite, a string for Roar.
        b.Method("Bite", &BiteLog::Bite);
        b.Method("Roar", &BiteLog::Roar);
    }
};
LS_COMPONENT(BiteLog);

class ClipEventTest : public AnimTest {
protected:
    // Raises the cap on a frame's time so that the 0.7 s frames below count in full. At the 1/3 s
    // that the destructor sets, seven of them would advance a clock by only 2.33 s and meet two
    // bites instead of five. The cap is static, and the destructor runs even after a failed
    // ASSERT.
    ClipEventTest() { Time::SetMaximumDeltaTime(1.0f); }
    ~ClipEventTest() override { Time::SetMaximumDeltaTime(1.0f / 3.0f); }

    std::shared_ptr<AnimationClip> Clip(const char* path) {
        std::string err;
        auto c = Assets::Load<AnimationClip>(path, err);
        EXPECT_TRUE(c) << err;
        return c;
    }
    // bite (a 1 s loop, "Bite" at 0.5 s) and idle on an Animation, idle playing unless `biteFirst`.
    Animation* Legacy(bool biteFirst) {
        GameObject* model = Rig();
        log = model->AddComponent<BiteLog>();
        auto* a = model->AddComponent<Animation>();
        a->clips = {Clip("bite.clip.json"), Clip("idle.clip.json")};
        a->clip = a->clips[biteFirst ? 0 : 1];
        return a;
    }
    // The Animator counterpart of Legacy, with the same two clips as looping states. There are no
    // transitions, so the default state runs until a test calls CrossFade.
    Animator* StateMachine(bool biteFirst) {
        GameObject* model = Rig();
        log = model->AddComponent<BiteLog>();
        auto* a = model->AddComponent<Animator>();
        std::string err;
        a->controller = AnimatorController::Parse(
            std::string(R"({"defaultState": ")") + (biteFirst ? "Bite" : "Idle") + R"(", "states": [
                {"name": "Bite", "clip": "bite.clip.json", "loop": true},
                {"name": "Idle", "clip": "idle.clip.json", "loop": true}]})",
            "events.controller.json", err);
        EXPECT_TRUE(a->controller) << err;
        return a;
    }
    BiteLog* log = nullptr;
};

TEST_F(ClipEventTest, AnEventFiresOncePerLoopWhateverTheFrameTimeSpeedOrFade) {
    struct Case {
        float dt;
        float speed;
        int steps;  // frames in which the Bite clock advances
        bool crossFade;
        // Bite's clock ends at steps * dt * speed seconds: 4.784, 4.9 or 4.8, past 0.5, 1.5, ..., 4.5.
    };
    // With 0.7 s frames the clock visits 0.7, 1.4, 2.1, 2.8, 3.5, 4.2 and 4.9. Steps jump over
    // event times and the loop's end, and still five bites are due. Bites lie 1 s apart and no
    // step is that long, so two can never share a frame.
    const Case cases[] = {
        {0.016f, 1, 299, false}, {0.1f, 1, 49, false}, {0.7f, 1, 7, false},
        {0.1f, 2, 24, false},    {0.1f, 1, 49, true},  {0.016f, 1, 299, true},
    };
    for (bool legacy : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(legacy ? "Animation" : "Animator") + " dt " + std::to_string(c.dt) +
                         " speed " + std::to_string(c.speed) + (c.crossFade ? " after CrossFade" : ""));
            Animation* anim = nullptr;
            Animator* animator = nullptr;
            if (legacy) {
                // A CrossFade case starts in idle, so Bite's clock begins with the fade.
                anim = Legacy(!c.crossFade);
                anim->playAutomatically = true;
            } else {
                animator = StateMachine(!c.crossFade);
                animator->speed = c.speed;
            }
            // A clip started in a frame (Play at Start, CrossFade) holds its clock for that frame.
            int frames = c.steps;
            if (c.crossFade) {
                for (int i = 0; i < 10; ++i) world.Frame(c.dt);
                if (anim)
                    anim->CrossFade("bite", 0.3f);
                else
                    animator->CrossFade("Bite", 0.3f);
                // One more frame for the held clock. An Animator that starts in Bite needs none.
                frames += 1;
            } else if (anim) {
                frames += 1;
            }
            if (anim) (*anim)["bite"]->speed = c.speed;
            for (int i = 0; i < frames; ++i) world.Frame(c.dt);
            EXPECT_EQ(log->count, 5);
            EXPECT_FLOAT_EQ(log->lastDamage, 2.5f) << "the event's argument";
            // Calls are recorded in frame order, so comparing neighbours is enough.
            for (size_t i = 1; i < log->frames.size(); ++i)
                EXPECT_NE(log->frames[i], log->frames[i - 1]) << "twice in one frame";
            // From here on `log` must not be read until the next case's helper has set it again.
            Destroy(log->gameObject());
            world.Frame(c.dt);
        }
    }
}

TEST_F(ClipEventTest, OncePingPongAndLoopMeetEachEventOnEachPass) {
    std::string err;
    auto clip = AnimationClip::Parse(R"({"length": 1, "events": [
        {"time": 0, "method": "Roar", "string": "start"},
        {"time": 0.25, "method": "Roar", "string": "quarter"},
        {"time": 1, "method": "Roar", "string": "end"}]})",
                                     "roar.clip.json", err);
    ASSERT_TRUE(clip) << err;
    GameObject* model = Rig();
    log = model->AddComponent<BiteLog>();
    struct Case {
        WrapMode mode;
        int frames;  // of 0.1 s after the start frame
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        // Once: start, quarter, and the end when the clock arrives there; then it stops.
        {WrapMode::Once, 15, {"start", "quarter", "end"}},
        // Ping-pong over 2.5 s: forward 0 to 1, back 1 to 0, forward to 0.5.
        {WrapMode::PingPong, 25, {"start", "quarter", "end", "quarter", "start", "quarter"}},
        // Looping over 1.5 s: 0, 0.25, then at 1 the next pass's start and this pass's end, 1.25.
        {WrapMode::Loop, 15, {"start", "quarter", "start", "end", "quarter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A new Animation in each case starts the clock afresh, while the model, its BiteLog and
        // the clip are shared; that is why the recorded calls are cleared below.
        auto* a = model->AddComponent<Animation>();
        a->AddClip(clip, "Roar");
        (*a)["Roar"]->wrapMode = c.mode;
        a->Play("Roar");
        log->roars.clear();
        // The clock is held here, so the loop below advances it by c.frames * 0.1 s. Ping-pong's
        // 2.5 s pass the quarter at 0.25, 1.75 and 2.25 s, and meet the end once, at the turn.
        world.Frame(0.1f);
        for (int i = 0; i < c.frames; ++i) world.Frame(0.1f);
        EXPECT_EQ(log->roars, c.heard);
        Destroy(a);
        world.Frame(0.1f);
    }
}

TEST_F(ClipEventTest, AlphaTrackFadesATextAndActiveTrackHidesItAtTheEnd) {
    for (bool legacy : {true, false}) {
        SCOPED_TRACE(legacy ? "Animation" : "Animator");
        GameObject* popup = GameObject::Create("Popup");
        GameObject* label = GameObject::Create("Label", popup->transform());
        auto* text = label->AddComponent<Text>();
        // Green is 0 here and 0.5 in the clip, which lets the check below tell the two colours
        // apart.
        text->color = Color(0, 0, 1, 1);
        if (legacy) {
            auto* a = popup->AddComponent<Animation>();
            a->clip = Clip("popup.clip.json");
        } else {
            std::string err;
            auto* a = popup->AddComponent<Animator>();
            a->controller = AnimatorController::Parse(
                R"({"states": [{"name": "Pop", "clip": "popup.clip.json", "loop": false}]})",
                "popup.controller.json", err);
            ASSERT_TRUE(a->controller) << err;
        }
        // 0.25 s steps; the legacy clip holds its clock in its first frame.
        world.Frame(0.25f);
        if (legacy) world.Frame(0.25f);
        // Alpha falls by 0.25 a step. Steps of 0.25 are exact in binary, so the fourth lands on
        // the end itself, where the label is switched off; until then it stays fully active, as
        // that track is not blended.
        EXPECT_NEAR(text->color.a, 0.75f, 1e-4f);
        EXPECT_NEAR(text->color.g, 0.5f, 1e-4f) << "the keyed colour, not the text's own";
        EXPECT_TRUE(label->activeSelf());
        world.Frame(0.25f);
        EXPECT_NEAR(text->color.a, 0.5f, 1e-4f);
        world.Frame(0.25f);
        EXPECT_NEAR(text->color.a, 0.25f, 1e-4f);
        EXPECT_TRUE(label->activeSelf());
        world.Frame(0.25f);
        EXPECT_NEAR(text->color.a, 0, 1e-4f);
        EXPECT_FALSE(label->activeSelf()) << "hidden at the end";
        world.RunFrames(3);
        EXPECT_FALSE(label->activeSelf()) << "and stays hidden";
        Destroy(popup);
        world.Frame();
    }
}

TEST_F(ClipEventTest, AMethodNobodyHasIsLoggedOncePerClipAndTheClipPlaysOn) {
    std::string err;
    auto clip = AnimationClip::Parse(R"({"length": 0.5, "loop": true,
        "curves": [{"path": "Arm", "position": [[0, 0, 0, 0], [0.5, 1, 0, 0]]}],
        "events": [{"time": 0.1, "method": "Chomp"}]})",
                                     "chomp.clip.json", err);
    ASSERT_TRUE(clip) << err;
    LogCapture capture;
    for (int i = 0; i < 2; ++i) {  // two animated objects share the clip
        GameObject* model = Rig(i == 0 ? "A" : "B");
        model->AddComponent<BiteLog>();
        auto* a = model->AddComponent<Animation>();
        a->clip = clip;
    }
    // The event comes up four times on each of the two objects, eight times in all, yet a single
    // error is expected.
    world.RunFrames(120);  // 4 loops each
    EXPECT_EQ(capture.ErrorCount(), 1);
    EXPECT_EQ(capture.Count("chomp"), 1) << "names the clip";
    EXPECT_EQ(capture.Count("\"Chomp\""), 1) << "and the method";
    // The held first frame leaves 119 steps, or 1.983 s, so the clock is 0.483 s into the 0.5 s
    // loop and the arm near 0.967. One step more would put it on the loop's seam.
    EXPECT_GT(arm->localPosition().x, 0.01f) << "plays on";
}

TEST_F(ClipEventTest, BadEventsAndTracksAreRefused) {
    struct Bad {
        const char* text;
        const char* says;
    };
    // Each row holds one mistake, and `says` is a part of the message that must appear. An event
    // exactly at the clip's length is allowed, as the "end" event of the wrap mode test shows; 1.5
    // in a 1 s clip is not.
    const Bad cases[] = {
        {R"({"length": 1, "events": [{"time": 1.5, "method": "Bite"}]})",
         "events[0] (Bite): time 1.5 is outside the clip (0 to 1 s)"},
        {R"({"length": 1, "events": [{"time": -0.1, "method": "Bite"}]})", "events[0] (Bite): time -0.1"},
        {R"({"length": 1, "events": [{"time": "half", "method": "Bite"}]})",
         "events[0] (Bite): expected a \"time\""},
        {R"({"length": 1, "events": [{"time": 0.5}]})", "events[0]: expected a \"method\" name"},
        {R"({"length": 1, "events": [{"time": 0.5, "method": "Bite", "float": 1, "int": 2}]})",
         "more than one argument"},
        {R"({"length": 1, "events": [{"time": 0.5, "method": "Bite", "int": 1.5}]})",
         "int: expected a whole number"},
        {R"({"length": 1, "curves": [{"path": "L", "color": [[0, 1, 1, "white", 1]]}]})",
         "curves[0] (L) color key 0: expected numbers"},
        {R"({"length": 1, "curves": [{"path": "L", "active": [[0, true]]}]})",
         "curves[0] (L) active key 0: expected numbers"},
        {R"({"length": 1, "curves": [{"path": "L", "color": [[0, 1, 1, 1]]}]})",
         "color key 0: expected [time, r, g, b, a]"},
        {R"({"length": 1, "curves": [{"path": "L", "component": "Text", "active": [[0, 1]]}]})",
         "\"component\" without \"color\""},
    };
    for (const Bad& c : cases) {
        std::string err;
        EXPECT_FALSE(AnimationClip::Parse(c.text, "k.clip.json", err)) << c.text;
        // rfind from position 0 can match only at the start, so this checks for the file name as a
        // prefix.
        EXPECT_EQ(err.rfind("k.clip.json: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << "wanted \"" << c.says << "\", got: " << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    }

    // A track for a child the object does not have is refused when the clip is bound, with one line.
    std::string err;
    auto clip = AnimationClip::Parse(R"({"length": 1, "curves": [
        {"path": "Arm", "position": [[0, 0, 0, 0], [1, 1, 0, 0]]},
        {"path": "Banner", "active": [[0, 1], [1, 0]]}]})",
                                     "banner.clip.json", err);
    // The parser has no object to compare paths with, so it accepts this clip.
    ASSERT_TRUE(clip) << err;
    LogCapture capture;
    GameObject* model = Rig();
    auto* a = model->AddComponent<Animation>();
    a->clip = clip;
    world.RunFrames(10);
    EXPECT_EQ(capture.ErrorCount(), 1);
    EXPECT_EQ(capture.Count("banner: curves[1] (Banner): no child \"Banner\" below 'Model'"), 1);
    // Ten frames with the first one held are nine steps, 0.15 s, and the arm moves one unit a
    // second.
    EXPECT_GT(arm->localPosition().x, 0.1f) << "the rest of the clip plays";
}

}  // namespace
