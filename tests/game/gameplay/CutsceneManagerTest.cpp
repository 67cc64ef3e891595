// The per-level cutscene with captions and the simple one that shows objects in turn.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/gameplay/CutsceneManager.h"
#include "game/gameplay/GameplayTestKit.h"
#include "game/gameplay/SimpleCutsceneManager.h"

namespace ls {
namespace {

// Runs both cutscene players on a small built scene and steps game time past each shot's end to
// see what is showing. Build makes the manager, a camera with an animator, a caption panel, two
// targets and two camera spots, then runs one frame so the manager is started before a test calls
// Execute. Execute takes a level counted from one, and the checks read the camera's place, the
// caption and the active flags. The simple player has its own object and needs none of that; its
// entries are set before its first frame because it starts by itself.
class CutsceneManagerTest : public testing::GameplayTest {
protected:
    // Level 2 has two shots: 1 s on the rock with a caption, then 0.5 s on the tree without one.
    CutsceneManager* Build() {
        GameObject* go = GameObject::Create("Cutscenes");
        manager = go->AddComponent<CutsceneManager>();
        cam = GameObject::Create("Cutscene Camera");
        cam->AddComponent<Camera>();
        animator = cam->AddComponent<Animator>();
        panel = Panel("Message", true);
        rock = GameObject::Create("Rock");
        rock->transform()->setPosition({0, 0, 100});
        tree = GameObject::Create("Tree");
        tree->transform()->setPosition({100, 0, 0});
        spots[0] = GameObject::Create("Spot 1")->transform();
        spots[0]->setPosition({0, 10, 0});
        spots[1] = GameObject::Create("Spot 2")->transform();
        spots[1]->setPosition({0, 5, -20});
        manager->cutsceneCamera = cam;
        manager->messagePanel = panel;
        manager->cutsceneLevel.resize(2);
        // Each shot is target, camera spot, caption and seconds. Index 1 is level 2, so Execute(2)
        // plays these for 1.5 s in all.
        manager->cutsceneLevel[1].cutscenes = {{rock, spots[0], "Look out", 1}, {tree, spots[1], "", 0.5f}};
        Frames(1);
        return manager;
    }
    Vector3 CamPos() const { return cam->transform()->position(); }
    Vector3 CamForward() const { return cam->transform()->forward(); }

    CutsceneManager* manager = nullptr;
    GameObject* cam = nullptr;
    Animator* animator = nullptr;
    GameObject* panel = nullptr;
    GameObject* rock = nullptr;
    GameObject* tree = nullptr;
    Transform* spots[2] = {};
};

TEST_F(CutsceneManagerTest, ShotsPlaceTheCameraShowTheirCaptionsAndTheEndHidesPanelAndCamera) {
    Build();
    manager->Execute(2);
    EXPECT_TRUE(cam->activeSelf());
    EXPECT_FALSE(animator->enabled()) << "the shots place the camera";
    EXPECT_LT(Vector3::Distance(CamPos(), {0, 10, 0}), 1e-4f);
    // A dot product of two unit vectors is 1 when they point the same way, so this holds the
    // camera to looking from its spot at the rock.
    EXPECT_GT(Vector3::Dot(CamForward(), (Vector3(0, 0, 100) - Vector3(0, 10, 0)).normalized()), 0.9999f);
    EXPECT_EQ(TextOf(panel), "Look out");
    // Just past the first shot's 1 s; the 0.5 s waited further down then passes the end of the
    // second at 1.5 s.
    Seconds(1.01f);
    EXPECT_LT(Vector3::Distance(CamPos(), {0, 5, -20}), 1e-4f) << "the second shot";
    EXPECT_EQ(TextOf(panel), "Look out") << "an empty caption keeps the last one";
    EXPECT_TRUE(panel->activeSelf());
    Seconds(0.5f);
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(animator->enabled());
    EXPECT_FALSE(manager->sceneStopped);
    EXPECT_FALSE(manager->playing());
}

TEST_F(CutsceneManagerTest, StopMidShotEndsTheSequence) {
    Build();
    manager->Execute(2);
    Seconds(0.5f);
    manager->StopCutscene();
    EXPECT_TRUE(manager->sceneStopped);
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(animator->enabled());
    // With the 0.5 s before the stop this makes 2 s, longer than both shots together, so a
    // sequence still running would have moved the camera to the second spot.
    Seconds(1.5f);
    EXPECT_LT(Vector3::Distance(CamPos(), {0, 10, 0}), 1e-4f) << "no later shot moved the camera";
    // Played again after a stop, it shows its camera again and clears the flag.
    manager->Execute(2);
    EXPECT_TRUE(cam->activeSelf());
    EXPECT_FALSE(manager->sceneStopped);
}

// Levels it has no entry for, a level without shots and shots missing their parts end cleanly.
TEST_F(CutsceneManagerTest, BadLevelsAndShotsMissingPartsEndCleanly) {
    Build();
    // Level 1 gets a shot with no target, no camera spot and a negative length, which must not
    // hold the sequence up.
    manager->cutsceneLevel[0].cutscenes = {{Ref<GameObject>(), Ref<Transform>(), "", -3}};
    for (int level : {0, 3, -1, 1}) {
        SCOPED_TRACE(level);
        // Switched on by hand each round, so finding it off afterwards shows that this Execute hid
        // it and not the round before.
        cam->SetActive(true);
        manager->Execute(level);
        Frames(2);
        EXPECT_FALSE(cam->activeSelf());
        EXPECT_FALSE(manager->playing());
        EXPECT_TRUE(animator->enabled());
    }
    manager->cutsceneLevel.push_back({});  // level 3: no shots
    manager->Execute(3);
    Frames(1);
    EXPECT_FALSE(cam->activeSelf());
}

TEST_F(CutsceneManagerTest, SimpleCutsceneShowsEachObjectInTurnFromItsStartAndAgainOnRequest) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    for (GameObject* go : {a, b}) go->SetActive(false);
    GameObject* holder = GameObject::Create("Simple");
    auto* simple = holder->AddComponent<SimpleCutsceneManager>();
    // The entries change at 0.5 s, 0.75 s and 1.75 s after the start; the middle one has no object
    // but keeps its 0.25 s.
    simple->scenes = {{a, 0.5f}, {Ref<GameObject>(), 0.25f}, {b, 1}};
    Frames(1);
    EXPECT_TRUE(a->activeSelf()) << "it starts by itself";
    EXPECT_FALSE(b->activeSelf());
    Seconds(0.55f);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(simple->showing(), 1) << "an entry without an object still takes its time";
    Seconds(0.25f);
    EXPECT_TRUE(b->activeSelf());
    simple->StartCutscene();  // from the first again, the one showing hidden
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(a->activeSelf());
    // The restart counts from zero again, so 1.8 s passes the whole 1.75 s; the time spent before
    // the restart does not shorten it.
    Seconds(1.8f);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(simple->showing(), -1);
    simple->StartCutscene();
    holder->SetActive(false);  // deactivation ends it with nothing left showing
    EXPECT_FALSE(a->activeSelf());
}

}  // namespace
}  // namespace ls
