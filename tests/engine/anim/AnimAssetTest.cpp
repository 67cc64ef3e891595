/*
 * Feeds controllers and clips to the asset layer, from inline text and from fixture files, and
 * checks what comes out. The first tests are about refusal: a bad element must fail the parse with
 * one line that names the file and the element, and that line must survive as the failure travels
 * from clip to controller to scene. The later tests check values that a clip derives for itself
 * and how its rotation keys are sampled.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

using namespace ls;
using ls::test::AnimTest;

namespace {
class AnimAssetTest : public AnimTest {};

struct BadCase {
    bool controller;  // else a clip
    std::string text;
    // A part of the expected message, searched for anywhere in it.
    const char* says;
};

// Has no outer braces, so that a case can wrap it and append its own keys.
constexpr const char* kStates = R"("states": [{"name": "Idle"}, {"name": "Run"}])";
}  // namespace

TEST_F(AnimAssetTest, BadControllersAndClipsAreRefusedWithOneLineNamingFileAndElement) {
    const std::string s = kStates;
    // A case breaks one rule in otherwise plain input: the Idle to Run transition with neither
    // conditions nor an exit time, for example, is refused because nothing could trigger it.
    const BadCase cases[] = {
        {true, R"({"states": [{"name": "Idle"},]})", "c.controller.json: bad JSON: parse error at line 1"},
        {true, R"({"parameters": []})", "c.controller.json: states: missing"},
        {true, R"({"states": [{"name": "Idle"}], "transition": []})",
         "c.controller.json: transition: unknown key"},
        {true, R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})", "states[1] (Idle): declared twice"},
        {true, ("{" + s + R"(, "defaultState": "Walk"})"), "defaultState: no state \"Walk\""},
        {true, ("{" + s + R"(, "transitions": [{"from": "Idle", "to": "Nowhere", "hasExitTime": true}]})"),
         "transitions[0]: \"to\" names no state \"Nowhere\""},
        {true, ("{" + s + R"(, "transitions": [{"from": "Jump", "to": "Run", "hasExitTime": true}]})"),
         "transitions[0]: \"from\" names no state \"Jump\""},
        {true, ("{" + s + R"(, "transitions": [{"from": "any", "hasExitTime": true}]})"),
         "transitions[0]: missing \"to\""},
        {true, ("{" + s + R"(, "transitions": [{"from": "Idle", "to": "Run"}]})"),
         "transitions[0] (Idle -> Run): never fires"},
        {true,
         ("{" + s +
          R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"param": "go", "mode": "If"}]}]})"),
         "transitions[0] (Idle -> Run) conditions[0]: no parameter \"go\""},
        {true,
         (R"({"parameters": [{"name": "speed", "type": "float"}], )" + s +
          R"(, "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"param": "speed", "mode": "If"}]}]})"),
         "mode If does not suit parameter \"speed\""},
        {true, R"({"parameters": [{"name": "n", "type": "string"}], "states": [{"name": "Idle"}]})",
         "parameters[0] (n): unknown type \"string\""},
        {true, R"({"states": [{"name": "Idle", "clip": "no_such.clip.json"}]})",
         "states[0] (Idle): clip no_such.clip.json: cannot open file"},
        {false, R"({"length": 1, "curves": [})", "k.clip.json: bad JSON: parse error at line 1"},
        {false, R"({"curves": [{"path": "Arm", "position": [[0.5, 0, 0, 0], [0.2, 1, 0, 0]]}]})",
         "curves[0] (Arm) position key 1: time goes backwards"},
        {false, R"({"curves": [{"path": "Arm", "rotation": [[0, 0, 0]]}]})",
         "curves[0] (Arm) rotation key 0: expected [time, x, y, z]"},
        {false,
         R"({"curves": [{"path": "Arm", "rotation": [[1, 0, 0, 0]], "rotationQuaternion": [[1, 0, 0, 0, 1]]}]})",
         "both \"rotation\" and \"rotationQuaternion\""},
        {false, R"({"curves": [{"path": "Arm", "position": [[0, 1, 1, 1]]}]})",
         "length: no length and no key after time 0"},
        {false, R"({"length": 1, "curves": [{"path": "Arm", "positions": [[0, 1, 1, 1]]}]})",
         "curves[0] (Arm): unknown key \"positions\""},
        {false,
         R"({"length": 1, "curves": [{"path": "A", "scale": [[0, 1, 1, 1]]}, {"path": "A", "scale": [[0, 2, 2, 2]]}]})",
         "curves[1]: path \"A\" is animated twice"},
        {false, R"({"length": 1, "wrapMode": "Forever"})", "wrapMode: unknown value \"Forever\""},
    };
    for (const BadCase& c : cases) {
        // Declared inside the loop, so a message cannot be left over from the case before.
        std::string err;
        bool loaded = c.controller ? AnimatorController::Parse(c.text, "c.controller.json", err) != nullptr
                                   : AnimationClip::Parse(c.text, "k.clip.json", err) != nullptr;
        EXPECT_FALSE(loaded) << c.text;
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the file name.
        EXPECT_EQ(err.rfind(c.controller ? "c.controller.json: " : "k.clip.json: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << "wanted \"" << c.says << "\", got: " << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    }
}

TEST_F(AnimAssetTest, AFileThatIsRefusedRefusesTheSceneThatNamesIt) {
    std::string err;
    EXPECT_FALSE(Assets::Load<AnimatorController>("bad_json.controller.json", err));
    EXPECT_EQ(err.rfind("bad_json.controller.json: bad JSON: parse error at line 4", 0), 0u) << err;
    // The trouble lies one file deeper, so the message must chain from the controller through its
    // second state to the clip.
    EXPECT_FALSE(Assets::Load<AnimatorController>("missing_clip.controller.json", err));
    EXPECT_NE(err.find("missing_clip.controller.json: states[1] (Run): clip no_such_run.clip.json"),
              std::string::npos)
        << err;

    // The last message already holds the controller text looked for below, so a stale one could
    // pass.
    err.clear();
    EXPECT_FALSE(world.LoadSceneDocument(Json::parse(R"({"objects": [
        {"name": "Trex", "components": [{"type": "Animator", "controller": "missing_clip.controller.json"}]}]})"),
                                         "hunt.json", err));
    EXPECT_NE(err.find("hunt.json"), std::string::npos) << err;
    EXPECT_NE(err.find("missing_clip.controller.json: states[1] (Run)"), std::string::npos) << err;
    // A refused scene must not leave its objects behind in the world.
    EXPECT_EQ(GameObject::Find("Trex"), nullptr);
}

TEST_F(AnimAssetTest, ClipDefaultsComeFromTheFile) {
    std::string err;
    auto idle = Assets::Load<AnimationClip>("idle.clip.json", err);
    ASSERT_TRUE(idle) << err;
    EXPECT_EQ(idle->name, "idle") << "named after the file";
    EXPECT_TRUE(idle->isLooping());
    auto c = AnimationClip::Parse(
        R"({"loop": true, "curves": [{"path": "", "position": [[0, 0, 0, 0], [0.75, 1, 0, 0]]}]})",
        "anim/Walk.clip.json", err);
    ASSERT_TRUE(c) << err;
    // The folder and the whole .clip.json ending are dropped from the name.
    EXPECT_EQ(c->name, "Walk");
    EXPECT_FLOAT_EQ(c->length, 0.75f) << "the last key's time";
    EXPECT_EQ(c->wrapMode, WrapMode::Loop);

    // The empty path animates the object itself.
    auto* a = GameObject::Create("Self")->AddComponent<Animation>();
    a->clip = c;
    world.RunFrames(10);  // Start plays it; nine steps
    // Nine steps are 0.15 s, a fifth of the 0.75 s clip, so x is 0.2.
    EXPECT_NEAR(a->transform()->localPosition().x, 9.0f / 60 / 0.75f, 1e-4);
}

TEST_F(AnimAssetTest, EulerKeysInterpolatePerAngleAndMatchTheEngineConvention) {
    std::string err;
    // The y angle runs from -40 to 320, a full turn between equal headings; blending the end
    // quaternions directly would lose it.
    auto clip = AnimationClip::Parse(
        R"({"curves": [{"path": "", "rotation": [[0, 10, -40, 75], [1, 80, 320, -105]]}]})", "spin.clip.json",
        err);
    ASSERT_TRUE(clip) << err;
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f, 2.0f}) {
        // Time 2 lies past the last key, so the end pose is expected there; at 0.5 the angles are
        // 45, 140 and -15.
        const float f = std::min(t, 1.0f);
        Quaternion want = Quaternion::Euler(10 + 70 * f, -40 + 360 * f, 75 - 180 * f);
        // A quaternion and its negation are the same rotation, hence the absolute dot product.
        EXPECT_GT(std::fabs(Quaternion::Dot(clip->curves[0].SampleRotation(t), want)), 1 - 1e-6f)
            << "t " << t;
    }
}
