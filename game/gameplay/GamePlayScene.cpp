/*
 * Sets up and runs one play of the gameplay scene, from placing and arming the player to loading
 * the result scene. Awake prepares the mode and level chosen in the selection holders, and Start
 * then plays the intro or stops time behind the mission panel. StartLevel begins the play itself,
 * with rounds, spawners and panels chosen by mode. Holds are expressed by the time scale together
 * with IsPause, while started_ and ended_ let the start and the end happen once. Delayed steps go
 * through After, and the three end calls meet in EndPlay, which leaves the outcome in
 * GameComplete's static fields.
 */
#include "game/gameplay/GamePlayScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OnScreenLookPad.h"
#include "engine/ui/Text.h"
#include "game/ads/ADS_HUB.h"
#include "game/creatures/EnemyAI.h"
#include "game/gameplay/EventsManager.h"
#include "game/gameplay/GameComplete.h"
#include "game/gameplay/GameplayAnalytics.h"
#include "game/gameplay/GameplayRules.h"
#include "game/gameplay/IntroCutscene.h"
#include "game/gameplay/LevelCheck.h"
#include "game/gameplay/NPCPoolManager.h"
#include "game/gameplay/ScoresManagerKit.h"
#include "game/gameplay/TimerScript.h"
#include "game/menus/LevelsSelection.h"
#include "game/menus/ModesSelection.h"
#include "game/player/FPSControllerKit.h"
#include "game/player/FPSInputControllerKit.h"
#include "game/shop/ShopCatalogue.h"
#include "game/state/GlobalKit.h"
#include "game/state/SaveAndLoadManager.h"
#include "game/state/SingleClass.h"
#include "game/weapons/GunKit.h"

namespace ls {

// A null is dropped here, so RegisterObserver can pass on the result of GetComponent without a
// test of its own. Duplicates are not filtered: a creature registered twice is alerted twice.
void GamePlayScene::Observer::Register(EnemyAI* ai) {
    if (ai) observers.emplace_back(ai);
}

// The creature's Alert runs inside the loop over the vector, so it must not lead to Register: an
// added entry could move the storage under the iteration. The same holds for Freeze and UnFreeze
// below.
void GamePlayScene::Observer::Notify(GameObject* target) const {
    for (const auto& o : observers)
        if (EnemyAI* ai = o.get()) ai->Alert(target);
}

void GamePlayScene::Observer::Freeze() const {
    for (const auto& o : observers)
        if (EnemyAI* ai = o.get()) ai->Freeze();
}

void GamePlayScene::Observer::UnFreeze() const {
    for (const auto& o : observers)
        if (EnemyAI* ai = o.get()) ai->UnFreeze();
}

// With a counter, each call raises it and remembers the new number, so only the latest call still
// matches when its wait ends. Without one, every call stands alone and runs its operation after
// its own wait.
void GamePlayScene::After(float seconds, Operation op, int* generation) {
    int expected = 0;
    if (generation) expected = ++*generation;
    StartCoroutine(Delayed(seconds, op, generation, expected));
}

// The parameters are copied into the coroutine's frame, but the counter is reached through its
// pointer when the wait ends, so it has to live as long as the routine; a member of this
// controller does. The call goes through a member pointer, so a virtual operation such as gameover
// reaches the derived class's override.
Routine GamePlayScene::Delayed(float seconds, Operation op, int* generation, int expected) {
    co_await WaitForSeconds(seconds);
    if (!generation || *generation == expected) (this->*op)();
}

// An unset or destroyed panel is passed over, which lets a scene leave out panels it does not use.
void GamePlayScene::Show(const Ref<GameObject>& panel, bool on) {
    if (GameObject* p = panel.get()) p->SetActive(on);
}

// Writes to one Text found at or below the holder; a holder without a Text keeps its look and
// nothing is reported.
void GamePlayScene::SetText(GameObject* holder, const std::string& text) {
    if (!holder) return;
    if (auto* t = holder->GetComponentInChildren<Text>(true)) t->text = text;
}

// Without a selection holder the play counts as Campaign, so callers get a valid mode in a scene
// opened without the menus.
ModeType GamePlayScene::mode() const {
    const ModesSelection* modes = ModesSelection::instance.get();
    return modes ? modes->modeType : ModeType::Campaign;
}

// Level numbers start at 1. The debug level stands in when no selection holder exists, even if the
// testing flag is off.
int GamePlayScene::currentLevel() const {
    const LevelsSelection* levels = LevelsSelection::instance.get();
    return levels ? levels->CurrentLevel : debuglevel;
}

// Turns the level number into a list index: level 1 gives index 0, and with five entries level 6
// gives index 5, which is out of range and returns null. The pointer goes into the vector itself,
// so it is valid only until the list is resized.
LevelsData* GamePlayScene::CurrentLevelData() {
    const int i = currentLevel() - 1;
    return i >= 0 && i < static_cast<int>(level.size()) ? &level[i] : nullptr;
}

// ---- Set-up -------------------------------------------------------------------------------------------

void GamePlayScene::Awake() {
    instance = this;
    GlobalKit::isGameOver = false;  // a mine blast of an earlier play must not stop this play's walkers
    // The registry is emptied before set-up, ready for the creatures that register as they start.
    observer = Observer();
    // The order matters: the holders decide what mode() and currentLevel() return, and ArmPlayer
    // needs the camera and weapon holder that TakePlayerParts finds.
    TakeHolders();
    TakePlayerParts();
    ArmPlayer();
    switch (mode()) {
        case ModeType::Campaign:
            SetUpCampaign();
            break;
        case ModeType::Survival:
            PlacePlayer(survivalMode.playerPosition.get());
            // The target counter is filled from a Campaign level's target list, so Survival puts
            // it away.
            if (TargetCountManager* counter = targetManager.get()) counter->gameObject()->SetActive(false);
            // An empty table is only reported; set-up carries on and the play can still be
            // started.
            if (survivalMode.enemyWaveCount.empty())
                Debug::LogError("GamePlayScene: the Survival wave table is empty");
            break;
        case ModeType::Hunter:
            PlacePlayer(hunterMode.playerPosition.get());
            break;
    }
    // Reachability is read here once, at set-up, and not followed by this controller during the
    // play.
    if (ADS_HUB* ads = ADS_HUB::instance.get())
        ads->isInternet =
            Application::internetReachability() != Application::NetworkReachability::NotReachable;
}

// The testing set-up runs the scene alone: Campaign, level `debuglevel`, rifle 0. Holders made here go
// with the scene.
void GamePlayScene::TakeHolders() {
    if (!testing) return;
    auto* levels = gameObject()->AddComponent<LevelsSelection>();
    auto* modes = gameObject()->AddComponent<ModesSelection>();
    levels->setEnabled(false);
    modes->setEnabled(false);
    modes->modeType = ModeType::Campaign;
    levels->CurrentLevel = debuglevel;
    // The static instances are pointed at the new holders directly, so mode() and currentLevel()
    // read these even if others were set before.
    LevelsSelection::instance = levels;
    ModesSelection::instance = modes;
}

// The scene cannot name objects inside the player's template: the references it leaves unset are the
// player's own parts, its view camera, the weapon holder under it, its control canvas and its look pad.
void GamePlayScene::TakePlayerParts() {
    GameObject* p = player.get();
    if (!p) return;
    // A camera set in the scene is kept. Otherwise the controller's own FPSCamera is preferred to
    // a search, because the player may carry more than one camera.
    if (!fpsCamera) {
        Camera* cam = nullptr;
        if (auto* fps = p->GetComponentInChildren<FPSControllerKit>(true)) cam = fps->FPSCamera.get();
        if (!cam) cam = p->GetComponentInChildren<Camera>(true);
        if (cam) fpsCamera = cam->gameObject();
    }
    // Depends on the camera found just above. If it has no child named "Weapon Holder", the camera
    // object itself serves as the parent, so the rifle still moves with the view.
    if (!parent)
        if (GameObject* cam = fpsCamera.get()) {
            Transform* holder = cam->transform()->Find("Weapon Holder");
            parent = holder ? holder->gameObject() : cam;
        }
    if (!cfPanel)
        if (auto* canvas = p->GetComponentInChildren<Canvas>(true)) cfPanel = canvas->gameObject();
    if (!trackPad)
        if (auto* pad = p->GetComponentInChildren<OnScreenLookPad>(true)) trackPad = pad->gameObject();
}

// A rifle index from the save that names no rifle of the list plays with rifle 0.
void GamePlayScene::ArmPlayer() {
    // The testing set-up skips the save and stays with rifle 0.
    int gun = 0;
    if (!testing)
        if (const SingleClass* holder = SingleClass::Instance.get()) gun = holder->data.equipedGun;
    // With five rifles, a saved 7 or -1 becomes 0. An empty list also ends up at 0, which is still
    // no valid index, hence the separate test that follows.
    if (gun < 0 || gun >= static_cast<int>(gunlist.size())) gun = 0;
    if (gunlist.empty()) return;
    // The copy takes the saved upgrades, whether or not the shop was opened in this run.
    shop::ApplySavedUpgrades(gunlist);
    // selectedgun keeps naming the template from the list, while rifle_ is the copy made for this
    // play; changes to the rifle in hand belong on rifle_.
    selectedgun = gunlist[gun];
    const GameObject* original = selectedgun.get();
    if (!original) return;
    GameObject* holder = parent.get();
    // The player template comes armed for the range: a play's holder holds the equipped rifle alone.
    // Put away before they wake, so the holder never counts them.
    if (holder)
        for (GunKit* held : holder->GetComponentsInChildren<GunKit>(true)) {
            held->gameObject()->SetActive(false);
            Destroy(held->gameObject());
        }
    // Made only after the template's own guns are put away, so the removal loop cannot catch the
    // new rifle. Without a holder the copy has no parent.
    rifle_ = Instantiate(original, holder ? holder->transform() : nullptr);
    // A template cannot name the scene's camera: the copy aims through the player's.
    if (GameObject* cam = fpsCamera.get())
        if (auto* gun = rifle_->GetComponentInChildren<GunKit>(true); gun && !gun->NormalCamera)
            gun->NormalCamera = cam->GetComponent<Camera>();
}

// If the player or the marker is missing, the player stays where the scene put it.
void GamePlayScene::PlacePlayer(const Transform* at) {
    GameObject* p = player.get();
    if (!p || !at) return;
    p->transform()->setPosition(at->position());
    p->transform()->setRotation(at->rotation());
}

// Checks the level before touching the scene: a bad level leaves the objects, the player and the
// counts as they were and only sets levelInvalid_, which Start acts on.
void GamePlayScene::SetUpCampaign() {
    LevelsData* current = CurrentLevelData();
    // A scene without a level list plays no Campaign level (the registry alone, as in small scenes).
    if (level.empty()) return;
    if (!current) {
        levelInvalid_ = true;
        Debug::LogError("GamePlayScene: Campaign level " + std::to_string(currentLevel()) +
                        " is not in the level list of " + std::to_string(level.size()));
        return;
    }
    // LevelFault answers with a description of the problem, and an empty string means the level
    // can be played.
    if (const std::string fault = LevelFault(*current); !fault.empty()) {
        levelInvalid_ = true;
        Debug::LogError("GamePlayScene: Campaign level " + std::to_string(currentLevel()) + ": " + fault);
        return;
    }
    // Only the level being played has its objects on, whatever the scene left active.
    for (LevelsData& l : level)
        if (&l != current)
            if (GameObject* go = l.LevelsObject.get()) go->SetActive(false);
    // Switched on after the loop has switched the others off, so an object shared by two levels
    // ends up on.
    if (GameObject* go = current->LevelsObject.get()) go->SetActive(true);
    PlacePlayer(current->Playerpos.get());
    // Works on the list entries by reference, because CampaignKill later counts these same entries
    // down. Counts of 2, -1 and 3 become 2, 0 and 3, and targetCount, the sum over all kinds,
    // becomes 5.
    for (Targets& t : current->targets) {
        if (t.targetCount < 0) t.targetCount = 0;
        targetCount += t.targetCount;
        // Each entry is handed over in list order, a zero count included, since UpdateTarget later
        // names an entry by its index in this list.
        if (TargetCountManager* counter = targetManager.get())
            counter->SetTarget(t.targetSprite, t.targetCount);
    }
}

void GamePlayScene::Start() {
    // Leaves before the listener is added or time is stopped, so nothing has to be undone on the
    // way to the level selection.
    if (levelInvalid_) {
        SceneManager::LoadScene("LevelSelection");
        return;
    }
    // Killing a civilian ends the play three seconds later. The lambda holds a bare this pointer,
    // so the returned id is kept for OnDestroy to remove the listener before the controller is
    // gone.
    if (EventsManager* events = EventsManager::instance.get())
        civilianListener_ =
            events->CivilianKilled.AddListener([this] { After(3, &GamePlayScene::gameover); });
    if (started_) {
        // OK was pressed before the first frame: the play already runs.
    } else if (mode() != ModeType::Campaign && PlayerPrefs::HasKey("Cutscene")) {
        // The stored key asks for the intro, and StopCutscene deletes it; later plays go straight
        // to the mission panel until the key is stored again.
        StartCutscene();
    } else if (uiContainer.LevelsObjective) {
        Time::SetTimeScale(0);
        IsPause = true;
    }  // without a mission panel nothing could start a held play, so it is not held
    Show(trackPad, false);
}

// The events manager may be gone first when the scene is torn down, and a zero id means that no
// listener was added.
void GamePlayScene::OnDestroy() {
    if (EventsManager* events = EventsManager::instance.get(); events && civilianListener_)
        events->CivilianKilled.RemoveListener(civilianListener_);
    // Another controller may already have taken the static instance, and clearing it then would
    // cut that one off.
    if (instance.get() == this) instance.reset();
}

// ---- Intro cutscene and start -------------------------------------------------------------------------

namespace {
// Campaign has no intro and gives null, which StartCutscene answers by going on to the mission
// panel.
GameObject* IntroOf(ModeType mode, const SurvivalMode& survival, const HunterMode& hunter) {
    if (mode == ModeType::Survival) return survival.cutsceneManager.get();
    if (mode == ModeType::Hunter) return hunter.cutsceneManager.get();
    return nullptr;
}
}  // namespace

// Whatever is hidden here is brought back by StopCutscene, so each way out of the intro has to
// pass through it: a finished or skipped cutscene, a missing intro object, or an intro without the
// IntroCutscene component.
void GamePlayScene::StartCutscene() {
    DisableUI();
    Show(uiContainer.skipBtn, true);
    Show(player, false);
    Show(uiContainer.LevelsObjective, false);
    GameObject* intro = IntroOf(mode(), survivalMode, hunterMode);
    if (!intro) {
        StopCutscene();  // nothing to play: straight to the mission panel
        return;
    }
    intro->SetActive(true);
    if (auto* cutscene = intro->GetComponent<IntroCutscene>())
        cutscene->StartCutscene();
    else
        StopCutscene();
}

// Also works when no intro was running, since missing objects are skipped; StartCutscene relies on
// this for its fallback.
void GamePlayScene::StopCutscene() {
    Show(uiContainer.skipBtn, false);
    Show(player, true);
    EnableUI();
    Show(uiContainer.LevelsObjective, true);
    if (GameObject* intro = IntroOf(mode(), survivalMode, hunterMode)) intro->SetActive(false);
    PlayerPrefs::DeleteKey("Cutscene");
}

void GamePlayScene::SkipCutscene() {
    StopCutscene();
}

void GamePlayScene::StartLevel() {
    // A second press of the start button would otherwise hand out rounds again and, in Survival,
    // count another wave.
    if (started_ || ended_) return;
    started_ = true;
    switch (mode()) {
        case ModeType::Survival:
            // The timer panel and the spawner are switched on before ShowEnemyWaveUI, which starts
            // the timer and messages the spawner. That call also raises enemyWaves from 0 to 1,
            // and Survival kills count from then on.
            Show(uiContainer.timerPanel, true);
            Show(survivalMode.spawner, true);
            ShowEnemyWaveUI();
            if (GameObject* cam = fpsCamera.get())
                if (auto* source = cam->GetComponent<AudioSource>()) source->volume = 0.3f;
            GiveBullets(100);
            LogAnalyticsEvent("SurvivalMode");
            break;
        case ModeType::Hunter:
            Show(uiContainer.killCountPanel, true);
            // The spawner is activated before it is told to start; a spawner object without that
            // operation is accepted silently.
            if (GameObject* spawner = hunterMode.spawner.get()) {
                spawner->SetActive(true);
                spawner->SendMessage("StartAutoSpawner", {}, SendMessageOptions::DontRequireReceiver);
            }
            if (GameObject* cam = fpsCamera.get())
                if (auto* source = cam->GetComponent<AudioSource>()) source->volume = 0.3f;
            GiveBullets(100);
            if (ObjectivesManager* objectives = hunterMode.objectivesManager.get())
                objectives->gameObject()->SetActive(true);
            break;
        case ModeType::Campaign:
            GiveBullets(50);
            LogAnalyticsEvent("CampaignMode");
            LogAnalyticsEvent("Campaign_Start_Level" + std::to_string(currentLevel()));
            break;
    }
    ShowCrosshair(true);
    EnableUI();
    // The second is game time, so it does not run down while the time scale is 0.
    After(1, &GamePlayScene::EnableScopeOnStart);
    // The first-play hints follow one another: swipe here, slider from ShowSliderPanel, then shoot
    // from ShowShootPanel, which stores 1 so that the series is not shown again.
    if (PlayerPrefs::GetInt("firstPlay") == 0) ShowHint(uiContainer.swipePanel, true);
}

// The input controller hands the rounds to the rifle; without one the play has the rifle's own.
void GamePlayScene::GiveBullets(int ammo) {
    if (GameObject* p = player.get())
        p->SendMessage("GiveBullets", ammo, SendMessageOptions::DontRequireReceiver);
}

// Needs a real selection holder, since debuglevel is not used as a fallback here. PresetsZoom
// decides by the level number alone, whatever the mode.
void GamePlayScene::EnableScopeOnStart() {
    const LevelsSelection* levels = LevelsSelection::instance.get();
    if (!levels || !PresetsZoom(levels->CurrentLevel)) return;
    if (FPSInputControllerKit* input = FPSInputControllerKit::instance.get())
        if (Slider* slider = input->slid.get()) slider->setValue(1.3f);
}

// The input controller copies its flag into the rifle in hand every frame: both are set, so the rifle
// shows it at once and keeps it.
void GamePlayScene::ShowCrosshair(bool on) {
    if (GameObject* p = player.get())
        if (auto* input = p->GetComponent<FPSInputControllerKit>()) input->showCrosshair = on;
    if (GameObject* r = rifle_.get())
        if (auto* gun = r->GetComponentInChildren<GunKit>(true)) gun->showCrosshair = on;
}

// Undoes DisableUI in one call, however often that was called, since the calls are not counted.
// The held hints are shown once and the list emptied, so calling this again brings back no old
// hint.
void GamePlayScene::EnableUI() {
    for (GameObject* panel : {cfPanel.get(), trackPad.get(), mainCanvas.get()})
        if (panel) panel->SetActive(true);
    if (player) ShowCrosshair(true);
    hintsHeld_ = false;
    for (const Ref<GameObject>& hint : heldHints_) Show(hint, true);
    heldHints_.clear();
}

void GamePlayScene::DisableUI() {
    for (GameObject* panel : {cfPanel.get(), trackPad.get(), mainCanvas.get()})
        if (panel) panel->SetActive(false);
    if (player) ShowCrosshair(false);
    // The list was taken when the interface first went down and has been kept current by ShowHint
    // since, so a repeated call leaves it alone.
    if (hintsHeld_) return;
    hintsHeld_ = true;
    for (const Ref<GameObject>* hint :
         {&uiContainer.swipePanel, &uiContainer.sliderPanel, &uiContainer.shootPanel})
        if (*hint && (*hint)->activeSelf()) {
            // Only hints that are on at this moment are remembered; the state has to be read
            // before Show turns the hint off.
            heldHints_.push_back(*hint);
            Show(*hint, false);
        }
}

// While hints are held, a request changes the list and not the screen. If swipe was held and the
// slider hint replaces it meanwhile, the list goes from swipe to slider, and EnableUI then shows
// the slider alone.
void GamePlayScene::ShowHint(const Ref<GameObject>& hint, bool on) {
    if (!hintsHeld_) {
        Show(hint, on);
        return;
    }
    // Removed first in both cases, so a hint is in the list at most once and one switched off does
    // not come back.
    std::erase_if(heldHints_, [&](const Ref<GameObject>& h) { return h.get() == hint.get(); });
    if (on && hint) heldHints_.push_back(hint);
}

void GamePlayScene::ShowSliderPanel() {
    if (PlayerPrefs::GetInt("firstPlay") != 0) return;
    // The controller is passed as a parameter and not captured: a coroutine copies its parameters
    // into its frame, while captures live in the lambda object, which is gone before the wait
    // ends.
    StartCoroutine([](GamePlayScene* self) -> Routine {
        co_await WaitForSeconds(3);
        self->ShowHint(self->uiContainer.swipePanel, false);
        self->ShowHint(self->uiContainer.sliderPanel, true);
    }(this));
}

void GamePlayScene::ShowShootPanel() {
    if (PlayerPrefs::GetInt("firstPlay") != 0) return;
    // Stored before the waits, so a further shot cannot start the routine a second time.
    PlayerPrefs::SetInt("firstPlay", 1);
    ShowHint(uiContainer.sliderPanel, false);
    StartCoroutine([](GamePlayScene* self) -> Routine {
        co_await WaitForSeconds(1);
        // Zoom is taken back one second after the call, then the shoot hint stays from second 1 to
        // second 4.
        if (FPSInputControllerKit* input = FPSInputControllerKit::instance.get()) {
            if (Slider* slider = input->slid.get()) slider->setValue(0);
            input->DisableZoom();
        }
        self->ShowHint(self->uiContainer.shootPanel, true);
        co_await WaitForSeconds(3);
        self->ShowHint(self->uiContainer.shootPanel, false);
    }(this));
}

void GamePlayScene::firstfiredone() {
    FirstFire = true;
}

// ---- Pause menu ---------------------------------------------------------------------------------------

void GamePlayScene::PauseButtonClick() {
    // The state is saved only when the dialogue is not yet up. A second press would otherwise save
    // the pause's own time scale of 0, and Resume would leave the game frozen.
    if (!PauseDialouge || !PauseDialouge->activeSelf()) {
        pausedTimeScale_ = Time::timeScale;
        pausedIsPause_ = IsPause;
    }
    IsPause = true;
    Time::SetTimeScale(0);
    if (ADS_HUB* ads = ADS_HUB::instance.get()) ads->ShowInterstitialAd();
    Show(PauseDialouge, true);
    ShowCrosshair(false);
}

// Back to what the pause found: a play held behind a panel stays held.
void GamePlayScene::Resume() {
    Time::SetTimeScale(pausedTimeScale_);
    IsPause = pausedIsPause_;
    Show(PauseDialouge, false);
    ShowCrosshair(true);
}

void GamePlayScene::mainmenu() {
    // The time scale belongs to Time and not to this controller, so the 0 of a pause is lifted
    // before leaving for the menu.
    Time::SetTimeScale(1);
    IsPause = false;
    SceneManager::LoadScene("Mainmenu");
}

void GamePlayScene::Restart() {
    Time::SetTimeScale(1);
    SceneManager::LoadScene("GameplayScene");
}

void GamePlayScene::gotogunselection() {
    SceneManager::LoadScene("VehicleSelection");
}

// ---- End of a play ------------------------------------------------------------------------------------

void GamePlayScene::ModeGameOver() {
    // Survival does not end here: it shows the record panel and leaves ended_ false, so that
    // Revive can carry the play on. The other two modes go straight to the result scene.
    switch (mode()) {
        case ModeType::Survival:
            if (ended_) return;
            Show(uiContainer.survivalRecordPanel, true);
            Show(uiContainer.timerPanel, false);
            if (GameObject* panel = uiContainer.timerPanel.get())
                if (auto* timer = panel->GetComponentInChildren<TimerScript>(true)) timer->StopTimer();
            if (GameObject* spawner = survivalMode.spawner.get())
                spawner->SendMessage("StopSpawner", {}, SendMessageOptions::DontRequireReceiver);
            // survivalRecord is written by TimerStopped, so the save comes after the timer has
            // been stopped.
            SaveRecord();
            break;
        case ModeType::Campaign:
        case ModeType::Hunter:
            gameover();
            break;
    }
}

// A save that fails keeps the record in memory; the next save tries again.
void GamePlayScene::SaveRecord() {
    SingleClass* holder = SingleClass::Instance.get();
    if (!holder) return;
    // The stored best only ever rises here: against a best of 120, a run of 95 changes nothing and
    // one of 150 replaces it. The data is written in both cases.
    if (survivalRecord > holder->data.survivalRecord) holder->data.survivalRecord = survivalRecord;
    try {
        SaveAndLoadManager::SaveData(holder->data);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("The Survival record could not be saved: ") + e.what());
    }
}

void GamePlayScene::EndPlay(bool completed) {
    if (ended_) return;
    // Set before the load, because the scene keeps running while the next one loads and delayed
    // end calls may still arrive.
    ended_ = true;
    ScoresManagerKit* scores = ScoresManagerKit::instance.get();
    if (completed) {
        if (scores) scores->AddScore(100);
        GameComplete::leveldone = true;
    } else {
        // A failed play reports the score reached so far, or 0 without a scores manager.
        GameComplete::Score = scores ? scores->Score : 0;
        GameComplete::levelfail = true;
        IsPause = false;
    }
    SceneManager::LoadSceneAsync("GameOver");
}

void GamePlayScene::gameover() {
    EndPlay(false);
}
void GamePlayScene::levelcomplete() {
    EndPlay(true);
}
void GamePlayScene::NextScene() {
    EndPlay(true);
}

// ---- Registry -----------------------------------------------------------------------------------------

void GamePlayScene::RegisterObserver(GameObject* obj) {
    // An object without an EnemyAI is ignored, as Register drops the null.
    if (obj) observer.Register(obj->GetComponent<EnemyAI>());
}

void GamePlayScene::NotifyObserver() {
    observer.Notify(player.get());
}

// Pooled civilians are not in the registry, so their pool is told separately. UnFreezeAll has to
// cover the same two groups, or one would stay frozen.
void GamePlayScene::FreezeAll() {
    observer.Freeze();
    if (NPCPoolManager* pool = NPCPoolManager::instance.get()) pool->FreezeAll();
}

void GamePlayScene::UnFreezeAll() {
    observer.UnFreeze();
    if (NPCPoolManager* pool = NPCPoolManager::instance.get()) pool->UnFreezeAll();
}

LS_COMPONENT(GamePlayScene);

}  // namespace ls
