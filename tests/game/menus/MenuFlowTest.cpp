// The shipped menu scenes played headless at a fixed step, offline (no ad is shown), through their real
// buttons: from the terms screen to a play and from the result screen back, with the save read back from
// disk at each step.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/sdk/SdkWorker.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/gameplay/GameComplete.h"
#include "game/menus/LevelsSelection.h"
#include "game/menus/ModesSelection.h"
#include "game/state/SaveAndLoadManager.h"
#include "game/state/SingleClass.h"
#include "support/TempDataFolder.h"

namespace ls {
namespace {

// Each test gets its own world and its own save folder, with no ads. The helpers drive the menus
// through their buttons or injected keys, and the tests then compare the screen with the save on
// disk.
class MenuFlow : public ::testing::Test {
protected:
    MenuFlow() {
        Application::SetOffline(true);
        GameComplete::leveldone = GameComplete::levelfail = false;
        GameComplete::Score = 0;
        Time::SetTimeScale(1);
        // The world comes last, so nothing in it can run before the statics are back at their
        // starting values.
        world_.emplace(Options());
    }
    // The order matters: the worker finishes first so that no job outlives the world, then the
    // world goes, then the static holders that point at its objects are cleared.
    ~MenuFlow() override {
        SdkWorker::WaitIdle();
        world_.reset();
        SingleClass::Instance.reset();
        ModesSelection::instance.reset();
        LevelsSelection::instance.reset();
        Application::SetOffline(false);
        AudioListener::volume = 1;
        Time::SetTimeScale(1);
    }
    static WorldOptions Options() {
        WorldOptions o;
        // WaitFor() turns seconds into frames with this same step; change both together.
        o.fixedFrameTime = 0.02f;
        return o;
    }
    // A new run of the program: the kept objects and statics of the last one are gone.
    void Restart() {
        // The data folder is left alone, so the new world starts from whatever save the last one
        // wrote.
        SdkWorker::WaitIdle();
        world_.reset();
        SingleClass::Instance.reset();
        world_.emplace(Options());
    }
    // The ASSERT needs a void function and on failure leaves only this helper; the calling test
    // goes on.
    void Open(const std::string& scene) {
        std::string err;
        ASSERT_TRUE(world_->LoadSceneNow(scene, err)) << err;
        // The scene steps twice before the test looks at it, so checks do not see it fresh from
        // loading.
        world_->RunFrames(2);
    }
    // Steps until the scene is on, within `seconds` of game time.
    void WaitFor(const std::string& scene, float seconds = 6) {
        // The limit is game time, not real time: 6 s are about 300 frames of 0.02 s. The loop ends
        // early once the scene is on, and a scene that never comes fails the assertion below.
        for (int i = 0; i < seconds / 0.02f && world_->activeSceneName() != scene; ++i) world_->Frame();
        ASSERT_EQ(world_->activeSceneName(), scene);
        world_->RunFrames(2);
    }
    // Null when no such object is found or when it has no Button, so callers that dereference the
    // result rely on the button being on the screen.
    static Button* ButtonNamed(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<Button>() : nullptr;
    }
    // A press as a tap makes it: only an interactable button answers.
    void Press(const std::string& name) {
        Button* b = ButtonNamed(name);
        ASSERT_TRUE(b) << name;
        // A press on a locked button is no failure, it just does nothing, so tests can press
        // locked buttons and check that the scene stays. A missing button does fail.
        if (b->IsInteractable()) b->onClick.Invoke();
        world_->Frame();
    }
    // A key (or a pad button, as its key code) pressed and released, as a player's finger does.
    void Tap(KeyCode key) {
        // Press and release get a frame each, so the menus see the key go down and come up again,
        // and a second Tap() of the same key counts as a new press.
        InputInjector::KeyDown(key);
        world_->Frame();
        InputInjector::KeyUp(key);
        world_->Frame();
    }
    static std::string Focused() {
        UISystem* ui = UISystem::Get();
        Selectable* s = ui ? ui->focused() : nullptr;
        return s && ui->focusShown() ? s->gameObject()->name() : "<none>";
    }
    // Takes the first Text on the object or below it, inactive ones included, so a button's label
    // can be read by the button's name.
    static std::string TextOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        const Text* t = go ? go->GetComponentInChildren<Text>(true) : nullptr;
        return t ? t->text : "<none>";
    }
    static GameData Saved() {
        auto d = SaveAndLoadManager::LoadData();
        // A save that cannot be loaded comes back as the defaults.
        return d ? *d : GameData{};
    }
    // Starts from the defaults and not from the save on disk, so every field that `change` leaves
    // alone is reset. An empty change therefore makes a new player.
    static void Save(const std::function<void(GameData&)>& change) {
        GameData d;
        change(d);
        SaveAndLoadManager::SaveData(d);
    }

    testing::TempDataFolder folder_;
    // Declared after folder_, so the folder is there before the world is made and is still there
    // when the world goes.
    std::optional<World> world_;
};

TEST_F(MenuFlow, FromTheTermsScreenIntoCampaignLevelOneAndFromTheResultBackToTheMainMenu) {
    Open("Terms");
    EXPECT_EQ(Saved(), GameData{}) << "the first start writes the defaults";
    // Nothing is pressed here: the terms and splash screens move on by themselves, each within 3.5
    // s.
    WaitFor("Splash", 3.5f);
    WaitFor("Mainmenu", 3.5f);
    EXPECT_EQ(TextOf("Coins"), "100");
    EXPECT_EQ(TextOf("Diamonds"), "1");
    EXPECT_TRUE(GameObject::Find("Play Hint")) << "a first install shows the play hint";
    EXPECT_TRUE(GameObject::Find("Sound Off")) << "sound is on";

    Press("Play");
    Press("Play");  // a second tap under the loading overlay starts nothing more
    WaitFor("ModeSelection", 2);
    EXPECT_FALSE(ButtonNamed("Hunter")->IsInteractable());
    Press("Campaign");
    WaitFor("LevelSelection", 1);
    // The press is ignored, and the scene is compared at once to show that no load has begun to
    // take effect.
    Press("Level 2");  // locked
    EXPECT_EQ(world_->activeSceneName(), "LevelSelection");
    Press("Level 1");
    WaitFor("GameplayScene", 3);
    ASSERT_TRUE(ModesSelection::instance && LevelsSelection::instance) << "the holders outlive their screens";
    EXPECT_EQ(ModesSelection::instance->modeType, ModeType::Campaign);
    EXPECT_EQ(LevelsSelection::instance->CurrentLevel, 1);

    // The play ends as the gameplay controller ends it: the score handed over, the result scene loaded.
    GameComplete::Score = 240;
    // Set before the load because the result screen reads the static score and flags when it
    // starts; this flag makes it pay a completion.
    GameComplete::leveldone = true;
    std::string err;
    ASSERT_TRUE(world_->LoadSceneNow("GameOver", err)) << err;
    world_->RunFrames(2);
    EXPECT_EQ(TextOf("Coins"), "340") << "the play's score and level 1's 100";
    const GameData afterPlay = Saved();
    // The starting 100 coins plus the 340 shown: 240 of score and 100 for level 1.
    EXPECT_EQ(afterPlay.balance, 100 + 340);
    EXPECT_EQ(afterPlay.levelsUnlocked, 2);
    EXPECT_EQ(afterPlay.Diamonds, 1 + 2);
    Press("Main Menu");
    WaitFor("Mainmenu", 1);
    EXPECT_EQ(TextOf("Coins"), "440");
    EXPECT_EQ(Saved(), afterPlay) << "leaving changes nothing";
}

// The arrows, Enter and Escape (or the pad's d-pad, A and B) alone take a player through the menus; a
// dialog takes the focus and the back keys while it shows.
TEST_F(MenuFlow, KeysAndThePadAloneGoThroughTheMenusAndBack) {
    const KeyCode padA = GamepadButtonKey(0), padB = GamepadButtonKey(1), padDown = GamepadButtonKey(12);
    Open("Mainmenu");
    // This first key only makes the focus visible. It does not move it, or the focus would already
    // be past Play.
    Tap(padDown);
    EXPECT_EQ(Focused(), "Play") << "the first key shows the focus on the first control";
    Tap(KeyCode::Escape);
    EXPECT_TRUE(GameObject::Find("Quit Panel")) << "Escape on the main menu asks to quit";
    EXPECT_EQ(Focused(), "Yes") << "the dialog takes the focus";
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "Yes") << "and holds it";
    Tap(padB);
    EXPECT_FALSE(GameObject::Find("Quit Panel")) << "B answers no";
    EXPECT_FALSE(world_->quitRequested);
    EXPECT_EQ(Focused(), "Play") << "the focus returns where it was";
    Tap(KeyCode::Return);
    WaitFor("ModeSelection", 2);
    EXPECT_EQ(Focused(), "Campaign") << "a keyboard player keeps a focus on the next screen";
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "Watch Ad") << "locked Hunter is skipped; its ad button is not";
    // Left goes back from the ad button to Campaign, and the pad's A then presses it, so keyboard
    // and pad share one focus.
    Tap(KeyCode::LeftArrow);
    Tap(padA);
    WaitFor("LevelSelection", 1);
    EXPECT_EQ(Focused(), "Level 1");
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(Focused(), "Level 1") << "locked levels take no focus";
    // Escape goes back one screen at a time: from the levels to the modes, then to the main menu.
    Tap(KeyCode::Escape);
    WaitFor("ModeSelection", 1);
    Tap(KeyCode::Escape);
    WaitFor("Mainmenu", 1);
}

TEST_F(MenuFlow, CampaignThenBackThenSurvivalPlaysSurvivalWithOneModeHolder) {
    // 21 unlocked levels are enough to open both Hunter and Survival.
    Save([](GameData& d) { d.levelsUnlocked = 21; });
    Open("ModeSelection");
    EXPECT_TRUE(ButtonNamed("Hunter")->IsInteractable());
    EXPECT_TRUE(ButtonNamed("Survival")->IsInteractable());
    // The detour leaves a mode holder alive from the first visit, and coming back to the mode
    // screen brings a second one. The play must find just one, set to Survival.
    Press("Campaign");
    WaitFor("LevelSelection", 1);
    Press("Back");
    WaitFor("ModeSelection", 1);
    Press("Survival");
    // Survival does not start straight away: it opens a panel first, and the Play pressed next is
    // the one on this screen, not the main menu's.
    EXPECT_TRUE(GameObject::Find("Select Panel"));
    Press("Play");
    WaitFor("GameplayScene", 3);
    EXPECT_EQ(world_->FindObjectsOfType<ModesSelection>().size(), 1u) << "the older holder is gone";
    ASSERT_TRUE(ModesSelection::instance);
    EXPECT_EQ(ModesSelection::instance->modeType, ModeType::Survival);
    EXPECT_TRUE(PlayerPrefs::HasKey("Cutscene"));
}

TEST_F(MenuFlow, ModesUnlockByProgressOrByTheThirdAdAndStayUnlockedAfterARestart) {
    // The rows sit on both sides of the limits: 10 levels and 2 ads leave both modes locked, 11
    // levels open Hunter, 21 open Survival as well, and 3 ads open Hunter even at level 1.
    struct Case {
        int levels, hunterAds;
        bool hunter, survival;
    };
    for (const Case c : {Case{10, 2, false, false}, Case{11, 0, true, false}, Case{21, 0, true, true},
                         Case{1, 3, true, false}}) {
        Save([&](GameData& d) {
            d.levelsUnlocked = c.levels;
            d.huntingWatchedAds = c.hunterAds;
        });
        // Must follow the save: the restart drops the progress held in memory, so the next screen
        // has to read the new values from disk.
        Restart();
        Open("ModeSelection");
        EXPECT_EQ(ButtonNamed("Hunter")->IsInteractable(), c.hunter) << c.levels << " levels";
        EXPECT_EQ(ButtonNamed("Survival")->IsInteractable(), c.survival) << c.levels << " levels";
        EXPECT_EQ(ModesSelection::instance->huntingModeAdsText->text, std::to_string(c.hunterAds) + "/3")
            << "the saved count shows";
    }
    // Three rewards for Hunter, as the ad manager pays them, on a new player.
    Save([](GameData&) {});
    Restart();
    Open("ModeSelection");
    // The lock is checked before each reward, so Hunter must stay shut after the first and second
    // ad and open only with the third.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(ButtonNamed("Hunter")->IsInteractable());
        ModesSelection::instance->HuntingModeRewardGiven();
        EXPECT_EQ(Saved().huntingWatchedAds, i + 1) << "each ad is saved when counted";
    }
    EXPECT_TRUE(ButtonNamed("Hunter")->IsInteractable());
    Restart();
    Open("ModeSelection");
    EXPECT_TRUE(ButtonNamed("Hunter")->IsInteractable());
}

TEST_F(MenuFlow, TheLevelListScrollsTheHighestUnlockedLevelIntoView) {
    // Levels are 220 apart and the list moves by 220 * (unlocked - 3): 4 gives -220, 10 gives
    // -1540 and 26 gives -5060. Levels 1 to 3 need no move. 27 would give -5280, but from there on
    // the list stands at its end, -5420.
    struct Case {
        int unlocked;
        float moved;
    };
    for (const Case c : {Case{1, 0}, Case{3, 0}, Case{4, -220}, Case{10, -1540}, Case{26, -5060},
                         Case{27, -5420}, Case{30, -5420}}) {
        Save([&](GameData& d) { d.levelsUnlocked = c.unlocked; });
        Restart();
        Open("LevelSelection");
        auto* content = GameObject::Find("Level Content")->GetComponent<RectTransform>();
        EXPECT_FLOAT_EQ(content->anchoredPosition.x, c.moved) << c.unlocked << " levels";
        EXPECT_TRUE(ButtonNamed("Level " + std::to_string(c.unlocked))->IsInteractable());
        // Level 30 is the last one, so it has no next button to look up.
        if (c.unlocked < 30)
            EXPECT_FALSE(ButtonNamed("Level " + std::to_string(c.unlocked + 1))->IsInteractable());
    }
    // At the end of the list levels 27 to 30 are all on the 1280-wide screen: level i sits at
    // 200 + 220 (i - 1) from the list's left edge, 640 left of the screen's centre.
    for (int level : {27, 30}) {
        // With the list at its end, level 27 is centred at 200 + 5720 - 5420 = 500 and level 30 at
        // 200 + 6380 - 5420 = 1160. With 100 on either side they span 400 to 600 and 1060 to 1260,
        // inside the 1280.
        const float centre = 200 + 220.0f * (level - 1) - 5420;
        EXPECT_GE(centre - 100, 0) << level;
        EXPECT_LE(centre + 100, 1280) << level;
    }
}

TEST_F(MenuFlow, TheResultScreenPaysCompletionsOnceAndFailuresTheScoreOnly) {
    // A completion pays the score plus 100 times the level on top of the starting 100: level 5
    // with 70 points gives 100 + 70 + 500 = 670. Replaying level 3 with 5 unlocked opens nothing
    // new, and level 30 has nothing after it. A failure pays the score alone, with no diamonds and
    // fewer bullets. With both flags set, the completion wins.
    struct Case {
        bool done, failed;
        int level, unlocked, score;
        int balance, diamonds, unlockedAfter;
        int bulletLo, bulletHi;
    };
    // Diamonds for a completed level: 2 in the shipped scene.
    for (const Case c : {Case{true, false, 5, 5, 70, 100 + 570, 3, 6, 40, 59},
                         Case{true, false, 3, 5, 70, 100 + 370, 3, 5, 40, 59},
                         Case{true, false, 30, 30, 0, 100 + 3000, 3, 30, 40, 59},
                         Case{false, true, 4, 5, 90, 100 + 90, 1, 5, 20, 39},
                         Case{true, true, 5, 5, 70, 100 + 570, 3, 6, 40, 59}}) {
        Save([&](GameData& d) { d.levelsUnlocked = c.unlocked; });
        Restart();
        GameObject* holders = GameObject::Create("Levels");
        // The level screen is skipped here, so the test makes the level holder itself. It has to
        // survive the scene load, because the result screen takes the level number from it.
        DontDestroyOnLoad(holders);
        auto* levels = holders->AddComponent<LevelsSelection>();
        levels->CurrentLevel = c.level;
        GameComplete::Score = c.score;
        GameComplete::leveldone = c.done;
        GameComplete::levelfail = c.failed;
        std::string err;
        ASSERT_TRUE(world_->LoadSceneNow("GameOver", err)) << err;
        world_->RunFrames(2);
        const GameData d = Saved();
        EXPECT_EQ(d.balance, c.balance) << "level " << c.level;
        EXPECT_EQ(d.Diamonds, c.diamonds) << "level " << c.level;
        EXPECT_EQ(d.levelsUnlocked, c.unlockedAfter) << "level " << c.level;
        // The bullet reward is not a fixed number, so only its range is checked: 40 to 59 for a
        // completion, 20 to 39 for a failure.
        const int bullets = GameComplete::Instance->bulletReward;
        EXPECT_GE(bullets, c.bulletLo);
        EXPECT_LE(bullets, c.bulletHi);
        EXPECT_EQ(GameObject::Find("Next Level") != nullptr, c.level < 30);
        // Left set, a flag would carry this result over to the next visit to the screen.
        EXPECT_FALSE(GameComplete::leveldone || GameComplete::levelfail) << "the flags are consumed";
    }
}

TEST_F(MenuFlow, TheDoubledRewardIsSavedWhenGrantedAndRefusedTheSecondTime) {
    GameComplete::Score = 200;
    GameComplete::levelfail = true;
    Open("GameOver");
    EXPECT_EQ(Saved().balance, 300);
    const int bullets = GameComplete::Instance->bulletReward;
    // Doubling pays the score a second time: the balance goes from 300 to 500 and the coins shown
    // from 200 to 400. With 25 bullets, for example, the total would read (200 + 25) * 2 = 450.
    GameComplete::Instance->DoubleReward();
    EXPECT_EQ(TextOf("Coins"), "400");
    EXPECT_EQ(TextOf("Bullets"), std::to_string(bullets * 2));
    EXPECT_EQ(TextOf("Total"), std::to_string((200 + bullets) * 2));
    EXPECT_EQ(Saved().balance, 500) << "saved at once";
    EXPECT_EQ(Saved().Diamonds, 3);
    EXPECT_FALSE(ButtonNamed("Double Reward")->interactable);
    // Called directly, past the disabled button, so the refusal has to come from the method
    // itself.
    GameComplete::Instance->DoubleReward();
    EXPECT_EQ(Saved().balance, 500);
}

TEST_F(MenuFlow, MutedStaysMutedFromTheFirstScreenAfterARestart) {
    Open("Mainmenu");
    // The button is named for what it does: it shows while sound is on, and pressing it mutes.
    Press("Sound Off");
    EXPECT_EQ(AudioListener::volume, 0);
    Restart();
    // The volume is static and survives Restart(), still at 0 from the press above. Raising it
    // makes sure that the silence checked below was set again by the terms screen.
    AudioListener::volume = 1;
    Open("Terms");
    EXPECT_EQ(AudioListener::volume, 0) << "the terms screen is silent already";
}

TEST_F(MenuFlow, ASaveOutOfRangeIsRepairedAtStartAndWrittenBack) {
    // Each field breaks its range in its own way: too many levels, a negative gun index, a locked
    // first car, and an upgrade count far too high. The balance is valid and shows that the repair
    // does not replace the whole save.
    Save([](GameData& d) {
        d.levelsUnlocked = 99;
        d.equipedGun = -4;
        d.carData[0].unlocked = false;
        d.carData[2].Damageupgradecount = 50;
        d.balance = 777;
    });
    Open("Mainmenu");
    // Read from disk after the menu has opened, so the repaired values must have been written back
    // and not just used in memory.
    const GameData d = Saved();
    EXPECT_EQ(d.levelsUnlocked, 30);
    EXPECT_EQ(d.equipedGun, 0);
    EXPECT_TRUE(d.carData[0].unlocked);
    EXPECT_EQ(d.carData[2].Damageupgradecount, 4) << "one past the bound: maxed";
    EXPECT_EQ(d.balance, 777) << "sound values are kept";
    EXPECT_EQ(TextOf("Coins"), "777");
}

}  // namespace
}  // namespace ls
