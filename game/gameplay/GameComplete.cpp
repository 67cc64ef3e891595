/*
 * Start turns the static outcome flags into one payout, clears them, and starts the delayed
 * interstitial. LevelComplete and LevelFailed both update the progress record and save it, then
 * open their dialogue and show the sums. DoubleReward may later pay the score once more. Each way
 * out passes through BeginLoad, so one scene load at most starts from this screen.
 */
#include "game/gameplay/GameComplete.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ads/ADS_HUB.h"
#include "game/gameplay/GameplayAnalytics.h"
#include "game/menus/LevelsSelection.h"
#include "game/menus/MenuKit.h"
#include "game/menus/ModesSelection.h"
#include "game/state/SingleClass.h"

namespace ls {

namespace {
// The level of the play; 0 when no level was picked (a Survival or Hunter play that never passed the
// level selection).
int CurrentLevel() {
    const LevelsSelection* levels = LevelsSelection::instance.get();
    return levels ? levels->CurrentLevel : 0;
}
}  // namespace

void GameComplete::Awake() {
    Instance = this;
    menu::RefreshInternet();
}

void GameComplete::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void GameComplete::Start() {
    // One payment per play: with both flags set the completion is paid, once.
    paidCompletion_ = leveldone;
    paidFailure_ = levelfail && !leveldone;
    if (paidCompletion_)
        LevelComplete();
    else if (paidFailure_)
        LevelFailed();
    // The flags are static and outlive the scene: left set, they would pay again on the next
    // result screen.
    leveldone = levelfail = false;
    const ModesSelection* modes = ModesSelection::instance.get();
    const bool campaign = !modes || modes->modeType == ModeType::Campaign;
    // No level follows the last one, so its Next button is hidden. A missing mode holder counts as
    // Campaign.
    if (campaign && CurrentLevel() >= LevelsSelection::kLevelCount) menu::Show(nextbutton, false);
    StartCoroutine(InterstitialLater());
}

Routine GameComplete::InterstitialLater() {
    co_await WaitForSeconds(1);
    menu::ShowInterstitial();
}

void GameComplete::ShowNumbers(int factor) {
    // Widened before multiplying, since a Score near the int limit would overflow when doubled.
    menu::SetText(LevelRewardText, std::to_string(static_cast<long long>(Score) * factor));
    menu::SetText(diamondrewardText, std::to_string(static_cast<long long>(diamondReward) * factor));
    menu::SetText(bulletRewardText, std::to_string(static_cast<long long>(bulletReward) * factor));
    menu::SetText(totalEarningText, std::to_string(static_cast<long long>(totalEarning) * factor));
}

void GameComplete::LevelComplete() {
    const int level = CurrentLevel();
    LevelReward = level * 100;
    // The level reward joins the score before the balance is paid: level 3 with a score of 250
    // gives 300 + 250 = 550.
    Score = menu::SaturatingAdd(Score, LevelReward);
    if (SingleClass* holder = SingleClass::Instance.get()) {
        GameData& d = holder->data;
        // Only the newest unlocked level opens another: with 4 unlocked, finishing level 4 makes
        // it 5, while replaying level 2 changes nothing. The count stops at kLevelCount.
        if (level >= d.levelsUnlocked && d.levelsUnlocked < LevelsSelection::kLevelCount)
            d.levelsUnlocked += 1;
        d.balance = menu::SaturatingAdd(d.balance, Score);
        d.Diamonds = menu::SaturatingAdd(d.Diamonds, diamondReward);
        menu::SaveProgress("GameComplete");
    }
    menu::Show(LevelcompleteDialouge, true);
    bulletReward = Random::Range(40, 60);
    totalEarning = menu::SaturatingAdd(menu::SaturatingAdd(diamondReward, Score), bulletReward);
    ShowNumbers(1);
    LogAnalyticsEvent("Campaign_End_Level_" + std::to_string(level));
}

void GameComplete::LevelFailed() {
    const int level = CurrentLevel();
    diamondReward = 0;
    LevelReward = 0;
    if (SingleClass* holder = SingleClass::Instance.get()) {
        // A failed play still pays the score it earned, without a level reward or diamonds.
        holder->data.balance = menu::SaturatingAdd(holder->data.balance, Score);
        menu::SaveProgress("GameComplete");
    }
    menu::Show(LevelfailedDialouge, true);
    bulletReward = Random::Range(20, 40);
    totalEarning = menu::SaturatingAdd(Score, bulletReward);
    ShowNumbers(1);
    LogAnalyticsEvent("Campaign_Fail_Level_" + std::to_string(level));
}

void GameComplete::ShowAdForDoubleReward() {
    // No ad is offered once the reward is doubled or a scene load has begun.
    if (doubled_ || loading_) return;
    if (ADS_HUB* ads = ADS_HUB::instance.get()) {
        ads->currentAdCall = ADS_HUB::AdCalling::doubleReward;
        ads->ShowRewardedAd();
    }
}

// Granted once per result screen, and saved at once so a quit right after keeps it.
void GameComplete::DoubleReward() {
    if (doubled_) return;
    doubled_ = true;
    ShowNumbers(2);
    if (SingleClass* holder = SingleClass::Instance.get()) {
        // The first payout already added Score, so adding it once more makes the double. After a
        // completion, Score includes the level reward.
        holder->data.balance = menu::SaturatingAdd(holder->data.balance, Score);
        holder->data.Diamonds = menu::SaturatingAdd(holder->data.Diamonds, 2);
        menu::SaveProgress("GameComplete");
    }
    if (GameObject* go = doubleRewardButton.get())
        if (Button* b = go->GetComponent<Button>()) b->interactable = false;
}

bool GameComplete::BeginLoad() {
    // The flag is not cleared again, so the first button pressed wins and later presses do
    // nothing.
    if (loading_) return false;
    loading_ = true;
    menu::Show(Loading, true);
    return true;
}

void GameComplete::NextLevel() {
    if (!BeginLoad()) return;
    // Runs only after BeginLoad agrees; otherwise a double press would skip a level.
    if (LevelsSelection* levels = LevelsSelection::instance.get()) levels->CurrentLevel += 1;
    SceneManager::LoadSceneAsync("LevelSelection");
}

void GameComplete::Restart() {
    if (!BeginLoad()) return;
    // The time scale is global and survives a scene load, so it is put back to normal before play
    // restarts.
    Time::SetTimeScale(1);
    SceneManager::LoadSceneAsync("GameplayScene");
}

void GameComplete::VehicleSelection() {
    if (!BeginLoad()) return;
    SceneManager::LoadSceneAsync("VehicleSelection");
}

void GameComplete::mainmenu() {
    if (!BeginLoad()) return;
    Time::SetTimeScale(1);
    SceneManager::LoadSceneAsync("MainMenu");
}

LS_COMPONENT(GameComplete);

}  // namespace ls
