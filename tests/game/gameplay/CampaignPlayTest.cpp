// Campaign plays in small scenes: set-up by level, the held start, target counting with and without the
// no-other-kills rule, and one end per play.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameComplete.h"
#include "game/gameplay/GameplayTestKit.h"
#include "game/gameplay/MissionsTextTyping.h"
#include "game/gameplay/TargetCountManager.h"
#include "game/player/FPSInputControllerKit.h"
#include "game/state/SingleClass.h"
#include "support/ResultHandOver.h"

namespace ls {

// Stands in for the input controller's ammunition hand-out, recording what it was given.
class AmmoRecorder : public Behaviour {
public:
    // Keeps one entry per call, so a test can check both the amount and that the hand-out happened
    // only once.
    std::vector<int> given;
    void GiveBullets(int ammo) { given.push_back(ammo); }
    template <class B>
    static void Describe(B& b) {
        // Registers the method under its name, which is how a call made by name can find it on
        // this component.
        b.Method("GiveBullets", &AmmoRecorder::GiveBullets);
    }
};
LS_COMPONENT(AmmoRecorder);

namespace {

using testing::GameplayTest;

// Most tests follow one path: Holders chooses mode and level, Build makes the play from the scene
// that Levels fills, Play starts it, and kills or end calls are then fed to game directly.
class CampaignPlayTest : public GameplayTest {
protected:
    CampaignPlayTest() {
        // These results are static and outlive a test, so what the previous one left is cleared
        // first.
        GameComplete::leveldone = GameComplete::levelfail = false;
        GameComplete::Score = 0;
    }
    // Four levels, each with its own object and start point; level 2 has two kinds and no other kills.
    void Levels(GamePlayScene& g) {
        // Levels are numbered from 1 but stored from 0: level 2 is entry 1, and its start point
        // stands at x = 100.
        g.level.resize(4);
        for (int i = 0; i < 4; ++i) {
            GameObject* objects = GameObject::Create("Level " + std::to_string(i + 1));
            GameObject* start = GameObject::Create("Start " + std::to_string(i + 1));
            start->transform()->setPosition({float(100 * i), 2, 0});
            g.level[i].LevelsObject = objects;
            g.level[i].Playerpos = start->transform();
            // Level n asks for n Trexes, so level 3 needs three.
            g.level[i].targets = {{"Trex", 1 + i, nullptr}};
        }
        // Replaces the entry the loop made for level 2, which now needs two and one, three in
        // total.
        g.level[1].targets = {{"Trex", 2, nullptr}, {"Raptor", 1, nullptr}};
        g.level[1].noOtherKills = true;
        // Must come after the targets are final, since it makes one creature for each animal they
        // ask for.
        for (LevelsData& l : g.level) Stock(l);
        GameObject* counters = GameObject::Create("Counters");
        auto* manager = counters->AddComponent<TargetCountManager>();
        for (int i = 0; i < 3; ++i) manager->targetImages.push_back(Panel("Counter"));
        g.targetManager = manager;
    }
    // The level's objects hold the creatures its targets name, as a playable level does.
    static void Stock(LevelsData& l) {
        for (const Targets& t : l.targets)
            for (int k = 0; k < t.targetCount; ++k) {
                GameObject* creature = GameObject::Create(t.targetName, l.LevelsObject->transform());
                creature->setTag("Enemy");
            }
    }
    std::string Counter(int i) { return TextOf(game->targetManager->targetImages[i]); }
};

TEST_F(CampaignPlayTest, OnlyTheLevelsObjectsAreActiveThePlayerStandsAtItsStartAndTheTargetsAddUp) {
    Holders(ModeType::Campaign, 2);
    Build([&](GamePlayScene& g) { Levels(g); });
    // Index 1 is level 2, the one chosen, and the other three must be hidden.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(game->level[i].LevelsObject), i == 1) << i;
    EXPECT_EQ(player->transform()->position(), Vector3(100, 2, 0));
    EXPECT_EQ(game->remainingTargets(), 3);
    EXPECT_EQ(Counter(0), "2");
    EXPECT_EQ(Counter(1), "1");
    // Two kinds use two counters, and the spare third one is hidden.
    EXPECT_FALSE(Shown(game->targetManager->targetImages[2]));
}

TEST_F(CampaignPlayTest, HeldAtTimeScaleZeroEvenWithTheCutscenePreferenceAndStartedOnceWith50Rounds) {
    // Left set from outside, to show that a Campaign play neither acts on it nor removes it.
    PlayerPrefs::SetInt("Cutscene", 1);
    Holders(ModeType::Campaign, 1);
    Build([&](GamePlayScene& g) {
        Levels(g);
        // Added while the scene is being built, so it is on the player before the play starts and
        // hands out ammunition.
        g.player->AddComponent<AmmoRecorder>();
    });
    // The play waits at time scale 0 until the mission panel is confirmed.
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(game->IsPause);
    EXPECT_TRUE(PlayerPrefs::HasKey("Cutscene")) << "Campaign plays no cutscene and leaves the preference";

    GameObject* panel = game->uiContainer.LevelsObjective.get();
    auto* mission = panel->AddComponent<MissionsTextTyping>();
    mission->ok();
    mission->ok();  // two presses in one frame
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(game->IsPause);
    // A single 50 shows that the second press in the same frame gave no more rounds.
    EXPECT_EQ(player->GetComponent<AmmoRecorder>()->given, std::vector<int>{50});
}

TEST_F(CampaignPlayTest, TwoKindsWithNoOtherKills) {
    Holders(ModeType::Campaign, 2);
    Build([&](GamePlayScene& g) { Levels(g); });
    Play();
    game->EnemyKilled(Creature("Raptor"));  // the second kind counts and does not fail
    // One raptor was wanted, so the second counter reaches 0 while two Trexes remain.
    EXPECT_EQ(Counter(1), "0");
    EXPECT_EQ(game->remainingTargets(), 2);
    game->EnemyKilled(Creature("Raptor"));  // a finished kind: neither counts nor fails
    EXPECT_EQ(game->remainingTargets(), 2);
    // A failure takes five seconds to show, so six must pass before its absence proves anything.
    Seconds(6);
    EXPECT_FALSE(game->ended());
    EXPECT_TRUE(game->failMessage.empty());

    game->EnemyKilled(Creature("Stego"));  // a third kind fails five seconds later
    // The message is set at the moment of the kill, while the failure itself is handed over only
    // after the delay.
    EXPECT_EQ(game->failMessage, "You shot the wrong target");
    // 4.9 s and then 0.2 s more place the failure between 4.9 and 5.1 s after the kill.
    Seconds(4.9f);
    EXPECT_FALSE(ls::testing::HandedOverFailure());
    Seconds(0.2f);
    EXPECT_TRUE(ls::testing::HandedOverFailure());
    EXPECT_FALSE(ls::testing::HandedOverCompletion());
}

TEST_F(CampaignPlayTest, LastTargetCompletesOnceWithTheScoreHandedOverAndTheResultScreenLoaded) {
    Holders(ModeType::Campaign, 3);
    Build([&](GamePlayScene& g) { Levels(g); });
    Play();
    scores->AddScore(40);
    for (int i = 0; i < 3; ++i) game->EnemyKilled(Creature("Trex"));
    // The score is handed over with the last kill, before the delayed end.
    EXPECT_EQ(GameComplete::Score, 40);
    // One second here and 4.1 below make 5.1 s since the last target. The kills in between must
    // neither restart that delay nor turn the result into a failure.
    Seconds(1);
    game->EnemyKilled(Creature("Trex"));          // a kill after the last target changes nothing
    game->EnemyKilled(Creature("Civilian car"));  // no rule against other kills in level 3
    Seconds(4.1f);
    EXPECT_TRUE(ls::testing::HandedOverCompletion());
    EXPECT_FALSE(ls::testing::HandedOverFailure());
    // Gives the requested scene change a few frames to take place.
    Frames(3);
    EXPECT_EQ(world.activeSceneName(), "GameOver");
}

TEST_F(CampaignPlayTest, FirstEndCallWinsLaterOnesAreIgnored) {
    Holders(ModeType::Campaign, 1);
    Build([&](GamePlayScene& g) { Levels(g); });
    game->StartLevel();
    scores->AddScore(70);
    // The failure comes first, so the completion and the repeated failure after it must change
    // neither the result nor the score.
    game->gameover();
    game->levelcomplete();
    game->gameover();
    EXPECT_TRUE(ls::testing::HandedOverFailure());
    EXPECT_FALSE(ls::testing::HandedOverCompletion());
    EXPECT_EQ(GameComplete::Score, 70);
    EXPECT_EQ(scores->Score, 70) << "the ignored level complete paid no bonus";
}

TEST_F(CampaignPlayTest, ZoomPresetOnLevelsFourSevenNineAndTwentyTwoInAnyMode) {
    // A zoom of 0 means the slider was left at its minimum. Levels 3 and 10 are such cases, and
    // the modes vary to show that only the level number matters.
    struct Case {
        ModeType mode;
        int level;
        float zoom;
    };
    const Case cases[] = {{ModeType::Campaign, 4, 1.3f}, {ModeType::Campaign, 3, 0},
                          {ModeType::Survival, 7, 1.3f}, {ModeType::Hunter, 22, 1.3f},
                          {ModeType::Hunter, 9, 1.3f},   {ModeType::Survival, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameObject* input = GameObject::Create("Input");
        auto* slider = GameObject::Create("Zoom")->AddComponent<Slider>();
        slider->minValue = 0;
        // The preset of 1.3 has to fit in the slider's range, or it would be clamped and the
        // comparison would fail.
        slider->maxValue = 3;
        auto* controller = input->AddComponent<FPSInputControllerKit>();
        controller->slid = slider;
        // Set before the play is built, so the controller can be found when the preset is applied.
        FPSInputControllerKit::instance = controller;
        Holders(c.mode, c.level);
        Build([&](GamePlayScene& g) {
            // Thirty entries make level 22 a valid choice. Each level needs only a target here, so
            // Levels is not used.
            g.level.resize(30);
            for (auto& l : g.level) l.targets = {{"Trex", 1, nullptr}};
        });
        Play();
        // The preset is applied a little after the start, not in the first frame, so just over a
        // second is run.
        Seconds(1.1f);
        EXPECT_FLOAT_EQ(slider->value(), c.zoom);
        // The play and the input go before the next case, which builds its own.
        Destroy(game->gameObject());
        Destroy(input);
        Frames(1);
    }
}

TEST_F(CampaignPlayTest, HoldersAndSaveIndicesThatNameNothingFallBackSafely) {
    LogCapture log;
    // No holders: Campaign at the debug level.
    Build([&](GamePlayScene& g) {
        Levels(g);
        g.debuglevel = 3;
    });
    EXPECT_EQ(game->mode(), ModeType::Campaign);
    // Level 3 asks for three Trexes, so the count shows that the debug level was the one used.
    EXPECT_EQ(game->remainingTargets(), 3);
    EXPECT_EQ(log.ErrorCount(), 0);
    Destroy(game->gameObject());
    Frames(1);

    // A rifle index from the save past the rifle list: rifle 0.
    for (int gun : {7, -1, 1}) {
        // With two rifles, 7 and -1 are outside the list and fall back to rifle 0. The valid index
        // 1 is there to show that a good choice is still kept.
        SCOPED_TRACE(gun);
        auto* holder = GameObject::Create("Progress")->AddComponent<SingleClass>();
        holder->data.equipedGun = gun;
        SingleClass::Instance = holder;
        GameObject* rifles[2] = {GameObject::Create("Rifle 0"), GameObject::Create("Rifle 1")};
        Build([&](GamePlayScene& g) {
            Levels(g);
            g.gunlist = {rifles[0], rifles[1]};
        });
        EXPECT_EQ(game->selectedgun.get(), rifles[gun == 1 ? 1 : 0]);
        Destroy(game->gameObject());
        Destroy(holder->gameObject());
        Frames(1);
    }
    // Clears the static so that the level cases below run without a saved progress.
    SingleClass::Instance.reset();

    // A level past the list: one line, and back to the level selection.
    for (int bad : {0, 5, -3}) {
        // Four levels exist, so 0 lies just below the first, 5 just past the last, and -3 is
        // negative.
        SCOPED_TRACE(bad);
        // Cleared in each pass, so that the single error expected is this case's own.
        log.Clear();
        Holders(ModeType::Campaign, bad);
        Build([&](GamePlayScene& g) { Levels(g); });
        EXPECT_EQ(log.ErrorCount(), 1);
        Frames(2);
        EXPECT_EQ(world.activeSceneName(), "LevelSelection");
    }
}

TEST_F(CampaignPlayTest, MoreTargetKindsThanCountersStillCountAndFillThreeCountersAtMost) {
    LogCapture log;
    Holders(ModeType::Campaign, 1);
    Build([&](GamePlayScene& g) {
        Levels(g);
        // Fewer counters than the three the manager can fill, so neither the third nor the fourth
        // kind has one to write to.
        g.targetManager->targetImages.resize(2);  // the scene has two counters
        g.level[0].targets = {{"A", 1, nullptr}, {"B", 1, nullptr}, {"C", 1, nullptr}, {"D", 1, nullptr}};
        // Levels stocked this level for a Trex, so the four new kinds need creatures of their own.
        Stock(g.level[0]);
    });
    EXPECT_EQ(log.Count("Max 3 targets are allowed"), 1);
    EXPECT_EQ(game->remainingTargets(), 4);
    Play();
    // The two kinds without a counter are killed first. They must still bring the remaining number
    // down, or the level could never be completed.
    for (const char* kind : {"C", "D", "A", "B"}) game->EnemyKilled(Creature(kind));
    EXPECT_EQ(game->remainingTargets(), 0);
    EXPECT_EQ(Counter(0), "0");
    Seconds(5.1f);
    EXPECT_TRUE(ls::testing::HandedOverCompletion());
}

TEST_F(CampaignPlayTest, ResumeReturnsToWhatThePauseFound) {
    Holders(ModeType::Campaign, 1);
    Build([&](GamePlayScene& g) { Levels(g); });
    // Paused over the held mission panel: resuming keeps it held.
    game->PauseButtonClick();
    EXPECT_TRUE(Shown(game->PauseDialouge));
    // Resume puts back the time scale and pause flag found when the pause began. Here that was 0
    // and held, so the mission panel cannot be skipped by pausing.
    game->Resume();
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(game->IsPause);
    EXPECT_FALSE(Shown(game->PauseDialouge));
    // Paused in the running play: resuming runs it again.
    game->StartLevel();
    // Time scale and pause flag are set by hand to give the state of a running play before the
    // second pause.
    Time::SetTimeScale(1);
    game->IsPause = false;
    game->PauseButtonClick();
    EXPECT_EQ(Time::timeScale, 0);
    game->Resume();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(game->IsPause);
    // Main menu from the pause leaves the time scale at 1.
    game->PauseButtonClick();
    // Leaves from the paused state, where the time scale is 0. Were that carried over, the menu
    // scene would start with time stopped.
    game->mainmenu();
    Frames(2);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(world.activeSceneName(), "Mainmenu");
}

}  // namespace
}  // namespace ls
