/*
 * Runs the mode screen and carries the chosen mode into the scenes loaded after it. A press on
 * Hunter or Survival goes through Choose, which stores the mode and opens the panel; Select then
 * starts the timed coroutine that loads gameplay, while Campaign loads its level list at once. The
 * ad buttons just mark which mode an ad is for; counting, saving and unlocking wait for the
 * RewardGiven methods. Once loading_ is set it stays set, which fits a holder that the next
 * selection screen replaces.
 */
#include "game/menus/ModesSelection.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ads/ADS_HUB.h"
#include "game/menus/MenuKit.h"
#include "game/state/SingleClass.h"

namespace ls {

namespace {
// Unlocked by Campaign progress or by three watched ads.
bool HunterUnlocked(const GameData& d) {
    // Strictly greater: levelsUnlocked 10 stays locked and 11 opens the mode, while the third ad
    // makes 3 > 2 true.
    return d.levelsUnlocked > 10 || d.huntingWatchedAds > 2;
}
bool SurvivalUnlocked(const GameData& d) {
    return d.levelsUnlocked > 20 || d.survivalWatchedAds > 2;
}
}  // namespace

void ModesSelection::Awake() {
    instance = this;
    // Overrides a mode set by the scene data, so a fresh screen stands on Campaign until a button
    // changes it.
    modeType = ModeType::Campaign;
    menu::RefreshInternet();
}

void ModesSelection::Start() {
    // The screen's holder outlives its scene; the older one goes. Holders made by code that never start
    // (a gameplay scene played alone) stay with their scene.
    if (kept_ && kept_.get() != this) Destroy(kept_->gameObject());
    kept_ = this;
    // Another holder's Awake may have taken instance since this one's ran, so it is claimed again.
    instance = this;
    DontDestroyOnLoad(gameObject());
    if (PlayerPrefs::GetInt("firstPlay", 0) == 0) menu::Show(campaignClickPanel, true);
    const SingleClass* holder = SingleClass::Instance.get();
    if (!holder) return;
    const GameData& d = holder->data;
    ShowLock(ModeType::Hunter, d.huntingWatchedAds, HunterUnlocked(d));
    ShowLock(ModeType::Survival, d.survivalWatchedAds, SurvivalUnlocked(d));
}

void ModesSelection::OnDestroy() {
    // Each reference is cleared only while it still points here; an older holder destroyed after
    // its replacement took over must not wipe the new one.
    if (instance.get() == this) instance.reset();
    if (kept_.get() == this) kept_.reset();
}

ModesSelection::ModeLook ModesSelection::Look(ModeType mode) {
    if (mode == ModeType::Hunter) return {&hunterButton, &huntingModeAdsText, &huntingLock, &huntingUnlock};
    return {&survivalButton, &survivalModeAdsText, &survivalLock, &survivalUnlock};
}

// A locked mode shows the saved count of watched ads too, not the scene's placeholder.
void ModesSelection::ShowLock(ModeType mode, int watchedAds, bool unlocked) {
    ModeLook look = Look(mode);
    menu::SetText(*look.adsText, std::to_string(watchedAds) + "/3");
    // With unlocked false the button and lock keep their state, so a first ad on a mode already
    // open through Campaign progress does not lock it again.
    if (!unlocked) return;
    if (Button* b = look.button->get()) b->interactable = true;
    menu::Show(*look.lock, false);
    menu::Show(*look.unlock, true);
}

void ModesSelection::PlayClicks() {
    menu::PlayClick(*this, buttonSound);
}

void ModesSelection::Load(const std::string& scene) {
    loading_ = true;
    menu::Show(Loading, true);
    SceneManager::LoadSceneAsync(scene);
}

void ModesSelection::SelectCampaign() {
    if (loading_) return;
    PlayClicks();
    modeType = ModeType::Campaign;
    Load("LevelSelection");
}

void ModesSelection::Choose(ModeType mode, size_t description) {
    if (loading_) return;
    PlayClicks();
    modeType = mode;
    // The mode is stored even when the scene lists too few descriptions; the panel then keeps its
    // previous text.
    if (description < selectedModes.size())
        menu::SetText(selectPanelText, selectedModes[description].modeDesc);
    menu::Show(selectPanel, true);
}

void ModesSelection::SelectSurvivalMode() {
    Choose(ModeType::Survival, 0);
}

void ModesSelection::SelectHunterMode() {
    Choose(ModeType::Hunter, 1);
}

void ModesSelection::Select() {
    if (loading_) return;
    PlayClicks();
    // Set now, not when the load starts 2 seconds later, so a second press cannot start another
    // coroutine and a cancel cannot hide the panel meanwhile.
    loading_ = true;
    menu::Show(Loading, true);
    StartCoroutine(ConfirmAndPlay());
}

Routine ModesSelection::ConfirmAndPlay() {
    co_await WaitForSeconds(1);
    menu::ShowInterstitial();
    co_await WaitForSeconds(1);
    PlayerPrefs::SetInt("Cutscene", 1);
    SceneManager::LoadSceneAsync("GameplayScene");
}

// Leaves modeType as chosen; the next press on a mode overwrites it.
void ModesSelection::CancelSelect() {
    if (loading_) return;
    PlayClicks();
    menu::Show(selectPanel, false);
}

void ModesSelection::BackBtn() {
    if (loading_) return;
    Load("Mainmenu");
}

void ModesSelection::HuntingModeShowRewardAd() {
    if (loading_) return;
    PlayClicks();
    if (ADS_HUB* ads = ADS_HUB::instance.get()) {
        ads->currentAdCall = ADS_HUB::AdCalling::huntingModeAd;
        ads->ShowRewardedAd();
    }
}

void ModesSelection::SurvivalModeShowRewardAd() {
    if (loading_) return;
    PlayClicks();
    if (ADS_HUB* ads = ADS_HUB::instance.get()) {
        ads->currentAdCall = ADS_HUB::AdCalling::survivalModeAd;
        ads->ShowRewardedAd();
    }
}

void ModesSelection::RewardGiven(ModeType mode) {
    SingleClass* holder = SingleClass::Instance.get();
    if (!holder) return;
    GameData& d = holder->data;
    // A reference, so the increment lands in the holder's record before SaveProgress writes that
    // record.
    int& count = mode == ModeType::Hunter ? d.huntingWatchedAds : d.survivalWatchedAds;
    count = menu::SaturatingAdd(count, 1);
    menu::SaveProgress("ModesSelection");
    // The same threshold as the > 2 checks: a count going from 2 to 3 shows "3/3" and opens the
    // mode in place.
    ShowLock(mode, count, count >= 3);
}

void ModesSelection::HuntingModeRewardGiven() {
    RewardGiven(ModeType::Hunter);
}

void ModesSelection::SurvivalModeRewardGiven() {
    RewardGiven(ModeType::Survival);
}

LS_COMPONENT(ModesSelection);

}  // namespace ls
