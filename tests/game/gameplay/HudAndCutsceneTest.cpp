// The HUD's banners and pictures, the player's death, and the intro cutscene with the mission panel.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/gameplay/DamageIndicator.h"
#include "game/gameplay/GameComplete.h"
#include "game/gameplay/GameplayTestKit.h"
#include "game/gameplay/HunterCutscene.h"
#include "game/gameplay/MissionsTextTyping.h"
#include "game/gameplay/PainFade.h"
#include "game/gameplay/PlayerDeath.h"
#include "game/gameplay/SurvivalCutscene.h"
#include "support/ResultHandOver.h"

namespace ls {
namespace {

using testing::GameplayTest;

// Drives the HUD, the death sequence and the intro through the gameplay controller and checks what
// is visible after given stretches of game time. HudTest starts a Campaign play already running,
// because its banners, fades and pop-ups end only as game time passes. IntroTest leaves the play
// at its beginning, where the stored "Cutscene" preference decides between the intro and the
// mission panel. Both rely on the test kit, which configures the controller in a batch before it
// wakes and then runs one frame.
class HudTest : public GameplayTest {
protected:
    HudTest() {
        Holders(ModeType::Campaign, 1);
        Build();
        Play();
    }
    // The lookup includes inactive objects, since the banner is hidden before the first alarm and
    // again after the last.
    Text* AlarmText() { return game->uiContainer.alarmUI->GetComponentInChildren<Text>(true); }
};

TEST_F(HudTest, TwoAlarmsOneSecondApartShowOneBannerAndAnEmptyMessageHidesTheText) {
    game->SetEnemyAlarm("Civilian in Danger. Help !!!");
    Seconds(1);
    game->SetEnemyAlarm("second");
    EXPECT_TRUE(Shown(game->uiContainer.alarmUI));
    EXPECT_EQ(AlarmText()->text, "Civilian in Danger. Help !!!");
    EXPECT_TRUE(AlarmText()->enabled());
    // This is 3.05 s after the first alarm but only 2.05 s after the second. The banner lasts 3 s
    // from the first, so a second alarm that restarted it would still be showing.
    Seconds(2.05f);
    EXPECT_FALSE(Shown(game->uiContainer.alarmUI));
    EXPECT_FALSE(AlarmText()->enabled());
    game->SetEnemyAlarm("");
    EXPECT_TRUE(Shown(game->uiContainer.alarmUI));
    EXPECT_FALSE(AlarmText()->enabled());
}

// The shipped pop-up: its clip shows the label, holds it a second, fades it over half a second and
// hides it; a second pop-up restarts the clip.
TEST_F(HudTest, ScorePopUpTextsAddTheScoreAndTheirOwnClipHidesThem) {
    GameObject* popUp = GameObject::Create("Score Pop-up");
    GameObject* label = GameObject::Create("Label", popUp->transform());
    Text* text = label->AddComponent<Text>();
    label->SetActive(false);
    auto* clip = popUp->AddComponent<Animation>();
    // The clip must wait for the controller to play it; started by itself it would show the label
    // before any score was given.
    clip->playAutomatically = false;
    std::string err;
    clip->clip = Assets::Load<AnimationClip>("anim/score_popup.clip.json", err);
    ASSERT_TRUE(clip->clip) << err;
    popUp->SetActive(false);
    // Replaces the plain panel the kit put in this slot, which has no clip and would never hide
    // its own text.
    game->uiContainer.gotScorePopUp = popUp;
    Frames(1);

    game->GiveScorePopUp(50, "");
    EXPECT_EQ(text->text, "+ 50");
    Frames(1);
    EXPECT_TRUE(label->activeSelf());
    Seconds(1);
    game->GiveScorePopUp(50, "Head");
    EXPECT_EQ(text->text, "Head Shot  +50");
    // Giving a pop-up also adds its points, so two of 50 make 100.
    EXPECT_EQ(scores->Score, 100);
    // Counted from the second pop-up: 1 s held and 0.25 s of the 0.5 s fade, hence alpha 0.5. The
    // first one's clip would have ended at 1.5 s, well before this moment.
    Seconds(1.25f);
    EXPECT_TRUE(label->activeSelf()) << "the second pop-up restarted the clip";
    EXPECT_NEAR(text->color.a, 0.5f, 0.05f) << "half way through the fade";
    Seconds(0.3f);
    EXPECT_FALSE(label->activeSelf());
    // Waits once more to show that the finished clip stays finished and does not bring the label
    // back.
    Seconds(1);
    EXPECT_FALSE(label->activeSelf());
}

TEST_F(HudTest, KillScoreKeepsTheBestDistanceAndTheLabelForThreeSeconds) {
    // 120 units give 650 points and 45 give 50, together 700. The nearer second kill leaves the
    // best distance at 120.
    scores->AddScore(10, 120, 1);
    scores->AddScore(10, 45, 7);  // an unknown zone keeps the label
    EXPECT_EQ(scores->Score, 700);
    EXPECT_FLOAT_EQ(scores->BestDistance, 120);
    EXPECT_EQ(scores->hitLabel, "Head shot");
    EXPECT_TRUE(scores->showdistance);
    Seconds(3.05f);
    EXPECT_FALSE(scores->showdistance);
}

TEST_F(HudTest, ShotDebriefShowsTheShotUnlessSwitchedOff) {
    game->ShowShotDebrief(412.4f, 1, 1.32f, 0.78f, 0.53f, 650);
    EXPECT_EQ(TextOf(game->uiContainer.shotDebrief), "412 m  Head  drop 1.32  drift 0.78  0.53 s  +650");
    EXPECT_TRUE(Shown(game->uiContainer.shotDebrief));
    Seconds(4.05f);
    EXPECT_FALSE(Shown(game->uiContainer.shotDebrief));
    // A kill shows its own: 10 at 395 units (x10 x 40), half a second of flight, no wind in this scene.
    scores->AddScore(10, 395, 1);
    // 395 units in 0.50 s; the drop of 1.22625 is rounded to 1.23, and 10 x 10 x 40 makes 4000.
    EXPECT_EQ(TextOf(game->uiContainer.shotDebrief), "395 m  Head  drop 1.23  drift 0.00  0.50 s  +4000");
    Seconds(4.05f);
    // Set while the controller is already running, so the preference has to be read when a debrief
    // is shown and not once at the start.
    PlayerPrefs::SetInt("ShotDebrief", 0);
    game->ShowShotDebrief(100, 0, 0.1f, 0, 0.13f, 20);
    EXPECT_FALSE(Shown(game->uiContainer.shotDebrief));
}

TEST_F(HudTest, TwoHurtsHalfASecondApartGiveOneFlashAndHidingTheOverlayEndsIt) {
    GameObject* overlay = GameObject::Create("Pain");
    auto* image = overlay->AddComponent<Image>();
    image->setEnabled(false);
    auto* pain = overlay->AddComponent<PainFade>();
    Frames(1);
    pain->StartFader();
    Seconds(0.5f);
    pain->StartFader();
    EXPECT_TRUE(pain->IsFading());
    // 1.05 s after the first hurt and 0.55 s after the second: a flash restarted by the second
    // would still be running here.
    Seconds(0.55f);
    EXPECT_FALSE(pain->IsFading()) << "one flash of one second from the first hurt";
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(pain->allowFade);

    pain->StartFader();
    // No frame runs between off and on, so the reset has to come from the deactivation or
    // activation itself. Without it allowFade could stay false and block later flashes.
    overlay->SetActive(false);  // the kill-shot camera hides the UI mid-flash
    overlay->SetActive(true);
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(pain->allowFade);
}

// Each picture fades by the shipped clip on its own object: shown at 0.7, held half a second, gone to
// nothing a second later; a new hit restarts it, other directions are ignored.
TEST_F(HudTest, HitDirectionShowsOnePictureThatItsOwnClipFadesOthersIgnored) {
    GameObject* go = GameObject::Create("Indicator");
    auto* indicator = go->AddComponent<DamageIndicator>();
    std::string err;
    // The four pictures share this one clip asset, while each has its own Animation, so one
    // direction can play without moving the others.
    const auto fade = Assets::Load<AnimationClip>("anim/hit_direction.clip.json", err);
    ASSERT_TRUE(fade) << err;
    Image* pictures[4];
    for (int i = 0; i < 4; ++i) {
        GameObject* side = GameObject::Create("Side", go->transform());
        pictures[i] = side->AddComponent<Image>();
        pictures[i]->setEnabled(false);
        auto* clip = side->AddComponent<Animation>();
        clip->playAutomatically = false;
        clip->clip = fade;
    }
    indicator->frontHit = pictures[0];
    indicator->backHit = pictures[1];
    indicator->rightHit = pictures[2];
    indicator->leftHit = pictures[3];
    Frames(1);
    // Values on both sides of the valid range 1 to 4; none of them may light a picture.
    for (int bad : {0, 5, -1}) indicator->ShowDamageDirection(bad);
    for (Image* p : pictures) EXPECT_FALSE(p->enabled());
    // 3 is the right side, which is pictures[2] here.
    indicator->ShowDamageDirection(3);
    EXPECT_TRUE(pictures[2]->enabled());
    EXPECT_FALSE(pictures[0]->enabled());
    Frames(1);
    EXPECT_NEAR(pictures[2]->color.a, 0.7f, 1e-3f);
    // Half a second is the hold, and the other half is the first half of the one-second fade, so
    // 0.7 has come down to 0.35.
    Seconds(1);
    EXPECT_NEAR(pictures[2]->color.a, 0.35f, 0.03f) << "half way through the fade";
    Seconds(0.6f);
    EXPECT_NEAR(pictures[2]->color.a, 0, 1e-4f);
    indicator->ShowDamageDirection(3);
    Frames(2);
    EXPECT_NEAR(pictures[2]->color.a, 0.7f, 1e-3f) << "a new hit shows it again";
    go->SetActive(false);  // the kill-shot camera hides the HUD
    EXPECT_FALSE(pictures[2]->enabled());
}

TEST_F(HudTest, DeadBodyTakesTheFirstStuckObjectWithAPoseAndLeadsToTheGameOverSixSecondsLater) {
    // This flag is static, so a failure left by an earlier test is cleared first.
    GameComplete::levelfail = false;
    auto Stuck = [&](const char* name, Vector3 at, bool withPose) {
        GameObject* s = GameObject::Create(name);
        s->setTag("Stuck");
        s->transform()->setPosition(at);
        s->AddComponent<BoxCollider>();
        // The pose is an inactive child; the dead body shows it in place of its own ragdoll.
        if (withPose) GameObject::Create("Pose", s->transform())->SetActive(false);
        return s;
    };
    // The nearest object has no pose, so being nearest is not enough: the search has to pass over
    // it and go on to the ledge at 5 units.
    GameObject* bare = Stuck("Bare rock", {2, 0, 0}, false);
    GameObject* ledge = Stuck("Ledge", {5, 0, 0}, true);
    Stuck("Far ledge", {40, 0, 0}, true);
    Frames(2);
    GameObject* body = GameObject::Create("Player body");
    GameObject* ragdoll = GameObject::Create("Ragdoll", body->transform());
    auto* death = body->AddComponent<PlayerDeath>();
    death->hunterRagdoll = ragdoll;
    Frames(1);
    // The ledge's pose stands in for the ragdoll; both on at once would show two bodies.
    EXPECT_FALSE(ragdoll->activeSelf());
    EXPECT_TRUE(ledge->transform()->children()[0]->gameObject()->activeSelf());
    EXPECT_TRUE(bare->transform()->children().empty());
    EXPECT_EQ(game->playerDeadBody.get(), body);
    // Still short of the 6 s wait; the next 0.2 s carries it past.
    Seconds(5.9f);
    EXPECT_FALSE(ls::testing::HandedOverFailure());
    Seconds(0.2f);
    EXPECT_TRUE(ls::testing::HandedOverFailure()) << "Campaign: the player's death is the game over";
}

// ---- Intro cutscene and mission panel ----

class IntroTest : public GameplayTest {
protected:
    // A Hunter play whose intro has two shots of 2 s and 3 s.
    void BuildHunter() {
        Holders(ModeType::Hunter, 1);
        Build([&](GamePlayScene& g) {
            GameObject* introObject = GameObject::Create("Hunter Intro");
            // The intro stays inactive until the controller starts it, so its shots do not run
            // while the scene is still being built.
            introObject->SetActive(false);
            intro = introObject->AddComponent<HunterCutscene>();
            intro->cutsceneCam = GameObject::Create("Cutscene Camera");
            intro->cutsceneCam->SetActive(false);
            for (float t : {2.0f, 3.0f}) {
                GameObject* shot = GameObject::Create("Shot");
                shot->SetActive(false);
                GameObject* cam = GameObject::Create("Cam Position", shot->transform());
                // The shot's object stands at the origin, so this local position is also the world
                // position the cutscene camera must take.
                cam->transform()->setLocalPosition({1, 2, 3});
                intro->scenes.push_back({shot, t, false, cam->transform()});
            }
            g.hunterMode.cutsceneManager = introObject;
        });
    }
    HunterCutscene* intro = nullptr;
};

TEST_F(IntroTest, PlaysOnceThenTheMissionPanelAndARestartGoesStraightToThePanel) {
    // This stored preference asks for the intro. It is removed once the intro has played, and that
    // is what sends a restart straight to the panel.
    PlayerPrefs::SetInt("Cutscene", 1);
    BuildHunter();
    EXPECT_EQ(Time::timeScale, 1);
    // The player is off during the intro and comes back together with the mission panel.
    EXPECT_FALSE(player->activeSelf());
    EXPECT_FALSE(Shown(game->uiContainer.LevelsObjective));
    EXPECT_TRUE(Shown(game->uiContainer.skipBtn));
    EXPECT_EQ(intro->playingShot(), 0);
    EXPECT_TRUE(intro->cutsceneCam->activeSelf());
    EXPECT_EQ(intro->cutsceneCam->transform()->position(), Vector3(1, 2, 3));
    // Past the first shot's 2 s; the 3 s that follow end the second one and with it the whole
    // intro.
    Seconds(2.05f);
    EXPECT_EQ(intro->playingShot(), 1);
    EXPECT_FALSE(intro->scenes[0].scene->activeSelf());
    Seconds(3);
    EXPECT_TRUE(Shown(game->uiContainer.LevelsObjective));
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(intro->gameObject()->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("Cutscene"));

    // The restart of the same play: held behind the panel, no cutscene.
    Destroy(game->gameObject());
    // Lets the old controller be removed before a second one is built in the same world.
    Frames(1);
    BuildHunter();
    // Time stands still behind the mission panel, unlike in the intro, whose shots need it to run.
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(game->IsPause);
    EXPECT_EQ(intro->playingShot(), -1);
}

TEST_F(IntroTest, SkippingInTheFirstShotLeavesNoShotOrCameraOn) {
    PlayerPrefs::SetInt("Cutscene", 1);
    BuildHunter();
    Seconds(0.5f);
    game->SkipCutscene();
    EXPECT_FALSE(intro->scenes[0].scene->activeSelf());
    EXPECT_FALSE(intro->scenes[0].act);
    EXPECT_FALSE(intro->cutsceneCam->activeSelf());
    EXPECT_TRUE(Shown(game->uiContainer.LevelsObjective));
    // As long as both shots together, so a sequence that had survived the skip would have reached
    // the second shot by now.
    Seconds(5);
    EXPECT_FALSE(intro->scenes[1].scene->activeSelf()) << "the ended sequence shows no later shot";
}

TEST_F(IntroTest, AStartShotPastTheListEndsTheCutsceneAtOnce) {
    PlayerPrefs::SetInt("Cutscene", 1);
    Holders(ModeType::Survival, 1);
    Build([&](GamePlayScene& g) {
        GameObject* introObject = GameObject::Create("Survival Intro");
        introObject->SetActive(false);
        auto* survival = introObject->AddComponent<SurvivalCutscene>();
        // The list is empty, so shot 9 does not exist; the cutscene has to finish anyway, or the
        // player would stay switched off with no panel to go on from.
        survival->currentScene = 9;
        g.survivalMode.cutsceneManager = introObject;
    });
    Frames(1);
    EXPECT_TRUE(Shown(game->uiContainer.LevelsObjective));
    EXPECT_TRUE(player->activeSelf());
}

TEST_F(IntroTest, CampaignBriefingIsWholeOneFrameLaterWhileHeld) {
    Holders(ModeType::Campaign, 2);
    Build([&](GamePlayScene& g) {
        // Campaign level 2 needs an entry in the level list, and each entry gets a target so that
        // it is a playable level.
        g.level.resize(2);
        for (auto& l : g.level) l.targets = {{"Trex", 1, nullptr}};
    });
    // The batch holds the component's waking back until its text and stories are set.
    world.BeginBatch();
    GameObject* panel = GameObject::Create("Panel");
    auto* text = GameObject::Create("Text", panel->transform())->AddComponent<Text>();
    auto* mission = panel->AddComponent<MissionsTextTyping>();
    mission->txt = text;
    mission->story = {"One", "Two: the long briefing"};
    world.EndBatch();
    EXPECT_EQ(text->text, "");
    Frames(1);
    // Game time is stopped here, so the briefing cannot depend on it passing; one frame is enough
    // to bring the whole text. Level 2 takes the second story.
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(text->text, "Two: the long briefing");

    mission->story.clear();  // a short list ends cleanly
    Holders(ModeType::Hunter, 1);
    world.BeginBatch();
    auto* hunter = panel->AddComponent<MissionsTextTyping>();
    hunter->txt = text;
    // No frame follows, so the Hunter text is written as soon as the component wakes and needs no
    // story list.
    world.EndBatch();
    EXPECT_EQ(text->text, "Hunt all the dinosaurs shown in the <color=blue>objectives</color>");
}

}  // namespace
}  // namespace ls
