// Survival waves, the timer and record, the revive; Hunter objectives; in small scenes.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/GameComplete.h"
#include "game/gameplay/GameplayRules.h"
#include "game/gameplay/GameplayTestKit.h"
#include "game/gameplay/ObjectivesManager.h"
#include "game/gameplay/PlayerDeath.h"
#include "game/state/SaveAndLoadManager.h"
#include "game/state/SingleClass.h"
#include "support/ResultHandOver.h"

namespace ls {
namespace {

using testing::GameplayTest;

// Builds a Survival play with a two-entry wave table but does not start it. Each test calls Play()
// itself, so it can set a record or kill creatures beforehand.
class SurvivalPlayTest : public GameplayTest {
protected:
    SurvivalPlayTest() {
        Holders(ModeType::Survival, 1);
        progress = GameObject::Create("Progress")->AddComponent<SingleClass>();
        SingleClass::Instance = progress;
        Build([&](GamePlayScene& g) {
            // Wave 1 asks for three kills and wave 2 for four; waves 3 and up have no entry of
            // their own.
            g.survivalMode.enemyWaveCount = {3, 4};
            g.survivalMode.spawner = GameObject::Create("Spawner");
            // Starts hidden, so a shown spawner after Play() proves that the play switched it on.
            g.survivalMode.spawner->SetActive(false);
        });
    }
    // Instance is static and outlives the fixture, so it is cleared here to keep one test's
    // progress object out of the next.
    ~SurvivalPlayTest() override { SingleClass::Instance.reset(); }
    void Kill(int n) {
        for (int i = 0; i < n; ++i) game->EnemyKilled(Creature("Raptor"));
    }
    SingleClass* progress = nullptr;
};

TEST_F(SurvivalPlayTest, WaveOfThreeCompletesOnTheThirdKillAndTheNextBannerReadsWaveTwo) {
    Kill(2);  // before the first wave: counted for nothing
    Play();
    EXPECT_TRUE(Shown(game->survivalMode.spawner));
    EXPECT_EQ(TextOf(game->uiContainer.wavesPanel), "Wave  1");
    EXPECT_EQ(game->survivalMode.enemyKilled, 0);
    Kill(2);
    // Longer than the delay before the complete panel, so its absence means that two kills are not
    // enough, not that the panel is still on its way.
    Seconds(1.5f);
    EXPECT_FALSE(Shown(game->uiContainer.survivalWaveCompletePanel));
    Kill(1);
    // The two waits bracket the delay: the panel must come between 0.9 s and 1.1 s after the third
    // kill.
    Seconds(0.9f);
    EXPECT_FALSE(Shown(game->uiContainer.survivalWaveCompletePanel));
    Seconds(0.2f);
    ASSERT_TRUE(Shown(game->uiContainer.survivalWaveCompletePanel));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(game->IsPause) << "the action camera must not lift the hold";
    EXPECT_FALSE(timer->running);

    // The pause lifts within the call itself, while the loading overlay needs up to 2.1 s to go.
    // The kill count is back at zero by then, so wave 2 is counted afresh.
    game->NextSurvivalWave();
    EXPECT_FALSE(game->IsPause);
    Seconds(2.1f);
    EXPECT_FALSE(Shown(game->uiContainer.Loading));
    EXPECT_EQ(TextOf(game->uiContainer.wavesPanel), "Wave  2");
    EXPECT_EQ(game->survivalMode.enemyKilled, 0);
    EXPECT_TRUE(timer->running);
    Seconds(3.1f);
    EXPECT_FALSE(Shown(game->uiContainer.wavesPanel));
}

TEST_F(SurvivalPlayTest, WavesPastTheTableRepeatItsLastEntry) {
    Play();
    // Wave 1 is complete after three kills. Waves 2, 3 and 4 must still lack one, which shows that
    // 3 and 4 reuse the table's last entry and neither wrap round to its first nor read past its
    // end.
    for (int wave = 1; wave <= 4; ++wave) {
        SCOPED_TRACE(wave);
        Kill(3);
        Seconds(1.1f);
        EXPECT_EQ(Shown(game->uiContainer.survivalWaveCompletePanel), wave == 1);
        if (wave > 1) {
            Kill(1);  // the fourth of four
            Seconds(1.1f);
            EXPECT_TRUE(Shown(game->uiContainer.survivalWaveCompletePanel));
        }
        game->NextSurvivalWave();
        Seconds(2.1f);
    }
    EXPECT_EQ(game->enemyWaves, 5);
}

TEST_F(SurvivalPlayTest, TimerCountsWholeSecondsAndStandsStillAtTimeScaleZero) {
    Play();
    // A tick comes on the first frame past the next whole second, so at 0.02 s frames one tick takes 51
    // frames (1.02 s): 59.5 s hold 58 ticks.
    Seconds(59.5f);
    // 59.5 s is 2975 frames of 0.02 s, and 2975 / 51 = 58.3, so 58 ticks have come and 17 frames
    // of the next one have passed.
    const int counted = timer->timer;
    EXPECT_EQ(counted, 58);
    EXPECT_EQ(timer->timerText->text, TimeText(counted));
    Time::SetTimeScale(0);
    // At normal speed 120 frames would bring two more ticks (17 + 120 = 137 frames, 51 to a tick),
    // so an unchanged count shows that the timer follows the scaled time.
    Frames(120);
    EXPECT_EQ(timer->timer, counted);
}

TEST_F(SurvivalPlayTest, DeathShowsTheRecordPanelSavesABetterRecordAndTheReviveResumes) {
    progress->data.survivalRecord = 30;
    Play();
    // 3661 s is 1 h 1 min 1 s, well past the old record of 30 s. The panel still shows the old
    // record, while the new one goes into the progress data and onto the disk.
    timer->timer = 3661;
    game->ModeGameOver();
    EXPECT_TRUE(Shown(game->uiContainer.survivalRecordPanel));
    EXPECT_FALSE(Shown(game->uiContainer.timerPanel));
    EXPECT_EQ(TextOf(game->uiContainer.survivalRecordText), "00:00:30") << "the best time before this play";
    EXPECT_EQ(progress->data.survivalRecord, 3661);
    // Read back from disk, since the value in memory alone would not show that the game over saved
    // it.
    const auto saved = SaveAndLoadManager::LoadData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->survivalRecord, 3661);

    // An ad that was not watched changes nothing.
    game->ShowAdToRevive();
    Frames(5);
    EXPECT_TRUE(Shown(game->uiContainer.survivalRecordPanel));

    // Puts the player in the state a death leaves, with no health and the object off, so that the
    // checks below can only pass if Revive() restores both.
    auto* dm = player->AddComponent<DamageManagerKit>();
    dm->hp = 0;
    player->SetActive(false);
    GameObject* creatureBody = GameObject::Create("Raptor ragdoll");
    game->playerDeadBody = creatureBody;
    game->Revive();
    EXPECT_FALSE(Shown(game->uiContainer.survivalRecordPanel));
    EXPECT_TRUE(Shown(game->uiContainer.timerPanel));
    EXPECT_TRUE(timer->running);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(dm->hp, 200);
    // A frame passes before the check, so a removal put off to the end of the frame would show
    // too.
    Frames(1);
    EXPECT_TRUE(creatureBody->activeSelf()) << "a creature's ragdoll is not the player's body";
    EXPECT_EQ(timer->timer, 3661) << "the count goes on after a revive";
}

TEST_F(SurvivalPlayTest, ASaveThatFailsKeepsTheRecordInMemory) {
    LogCapture log;
    // Without write permission on the folder no file can be created in it, so the save fails. The
    // log capture starts earlier in order to count the error.
    std::filesystem::permissions(data.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Play();
    timer->timer = 90;
    game->ModeGameOver();
    // Given back before the checks, so that the folder can be written and cleaned up again
    // whatever they find.
    std::filesystem::permissions(data.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(progress->data.survivalRecord, 90);
    if (::geteuid() != 0) EXPECT_EQ(log.ErrorCount(), 1);  // root writes anyway
}

// Unlike the Survival fixture, this one starts the play in its constructor, so each test begins
// with the first objective, one Trex, already set up.
class HunterPlayTest : public GameplayTest {
protected:
    HunterPlayTest() {
        // Both flags are static and may still hold the result of an earlier test.
        GameComplete::levelfail = GameComplete::leveldone = false;
        Holders(ModeType::Hunter, 1);
        Build([&](GamePlayScene& g) {
            GameObject* go = GameObject::Create("Objectives");
            go->SetActive(false);
            objectives = go->AddComponent<ObjectivesManager>();
            // The order matters: name j, counter image j and column j of the objective table
            // belong together.
            objectives->targetNames = {"Trex", "Raptor", "Stego"};
            for (int j = 0; j < 3; ++j) {
                GameObject* counter = Panel("Counter");
                counter->AddComponent<Image>();
                objectives->targetImages.push_back(counter->GetComponent<Image>());
            }
            g.hunterMode.objectivesManager = objectives;
            g.hunterMode.spawner = GameObject::Create("Herd");
        });
        Play();
        Frames(1);
    }
    // The kills still owed for each kind, in the order of targetNames; {1, 0, 0} means one Trex.
    std::vector<int> Amounts() const {
        std::vector<int> out;
        for (const auto& lane : objectives->targetsInLine) out.push_back(lane.amount);
        return out;
    }
    ObjectivesManager* objectives = nullptr;
};

TEST_F(HunterPlayTest, ObjectivesComeInTableOrderAndTheNextIsSetUpBehindTheCompletePanel) {
    EXPECT_EQ(Amounts(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(Shown(objectives->targetImages[0]->gameObject()));
    EXPECT_FALSE(Shown(objectives->targetImages[1]->gameObject()));
    game->EnemyKilled(Creature("Trex"));
    EXPECT_EQ(Amounts(), (std::vector<int>{0, 1, 0})) << "row 1 behind the panel";
    EXPECT_EQ(TextOf(game->uiContainer.huntingRecordText), "1");
    // Row 1 asks for exactly one Raptor, so if this kill counted, the new objective would be
    // complete before the player had seen it.
    game->EnemyKilled(Creature("Raptor"));  // within the second after: charged to nothing
    EXPECT_EQ(Amounts(), (std::vector<int>{0, 1, 0}));
    Seconds(1.05f);
    EXPECT_TRUE(Shown(game->uiContainer.huntingTargetCompletePanel));
    EXPECT_FALSE(Shown(game->uiContainer.huntingTargetMissedPanel));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(game->IsPause);
    game->NextHuntingTarget();
    Seconds(2.1f);
    EXPECT_FALSE(Shown(game->uiContainer.Loading));
    // Rows 1 to 14, then row 0 again for the sixteenth objective.
    for (int row = 1; row < 15; ++row) {
        const ObjectiveRow& r = ObjectiveTable()[row];
        ASSERT_EQ(Amounts(), (std::vector<int>{r[0], r[1], r[2]})) << row;
        // The loop bounds come from the table row and not from the live amounts, which fall with
        // each kill and are replaced by the next row on the last one.
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < r[j]; ++k)
                objectives->ObjectiveTargetKilled(Creature(objectives->targetNames[j]));
        Seconds(1.05f);
        ASSERT_TRUE(Shown(game->uiContainer.huntingTargetCompletePanel)) << row;
        game->NextHuntingTarget();
        Seconds(2.1f);
    }
    EXPECT_EQ(Amounts(), (std::vector<int>{1, 0, 0}));
}

TEST_F(HunterPlayTest, AKindTheObjectiveDoesNotNeedMissesItAndTheReviveKeepsIt) {
    game->EnemyKilled(Creature("Raptor"));  // row 0 needs no Raptor, though the kind exists
    Seconds(1.05f);
    EXPECT_TRUE(Shown(game->uiContainer.huntingTargetMissedPanel));
    EXPECT_EQ(Time::timeScale, 0);
    // The revive undoes the miss but not the objective: time runs again and the Trex is still
    // owed.
    game->Revive();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(game->IsPause);
    EXPECT_FALSE(Shown(game->uiContainer.huntingTargetMissedPanel));
    EXPECT_EQ(Amounts(), (std::vector<int>{1, 0, 0}));
    game->EnemyKilled(Creature("Ankylo"));  // a name in no column
    Seconds(1.05f);
    EXPECT_TRUE(Shown(game->uiContainer.huntingTargetMissedPanel));
}

TEST_F(HunterPlayTest, RowsNeedingOnlyKindsTheSceneLacksAreSkipped) {
    objectives->targetNames = {"Trex"};  // one kind: rows 1, 2 and 4 ask nothing of it
    // count is the row to try next. From 1, rows 1 and 2 are passed over, row 3 is taken, and
    // count ends one past it, at 4.
    objectives->count = 1;
    objectives->GenerateObjective();
    EXPECT_EQ(Amounts(), (std::vector<int>{1, 0, 0})) << "row 3, its kind 0 part";
    EXPECT_EQ(objectives->count, 4);
    // A negative count must still lead to a usable row instead of an index before the start of the
    // table.
    objectives->count = -4;
    objectives->GenerateObjective();
    EXPECT_EQ(Amounts(), (std::vector<int>{1, 0, 0}));
}

// Survival answers the same call with a record panel and a possible revive; here the failure is
// handed over and the play is over at once.
TEST_F(HunterPlayTest, APlayerDeadInHunterEndsThePlay) {
    game->ModeGameOver();
    EXPECT_TRUE(ls::testing::HandedOverFailure());
    EXPECT_TRUE(game->ended());
}

}  // namespace
}  // namespace ls
