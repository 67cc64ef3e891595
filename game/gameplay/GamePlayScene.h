#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/gameplay/GameplayRecords.h"
#include "game/gameplay/TargetCountManager.h"
#include "game/menus/ModeType.h"

namespace ls {

class EnemyAI;

// The controller of the gameplay scene for the three modes: sets the play up for the mode and level,
// holds it behind the mission panel (after the intro cutscene in Hunter and Survival), starts it, turns
// kills into progress, runs pause, waves, revive and the HUD's banners, and ends the play once.
class GamePlayScene : public Behaviour {
public:
    // The ground creatures registered when they start, in order. Entries are never removed; a destroyed
    // creature reads as none and is skipped.
    class Observer {
    public:
        void Register(EnemyAI* ai);
        void Notify(GameObject* player) const;
        void Freeze() const;
        void UnFreeze() const;
        size_t size() const { return observers.size(); }

    private:
        std::vector<Ref<EnemyAI>> observers;
    };

    static inline Ref<GamePlayScene> instance;

    Ref<GameObject> fpsCamera;
    Ref<GameObject> PauseDialouge;
    std::string failMessage;
    std::vector<LevelsData> level;
    Ref<GameObject> player;
    Ref<GameObject> mainCanvas;
    Ref<GameObject> cfPanel;
    Ref<GameObject> trackPad;
    int EnemyCount = 0;
    bool FirstFire = false;
    bool IsPause = false;
    int debuglevel = 1;
    std::vector<Ref<GameObject>> gunlist;
    Ref<GameObject> selectedgun;
    Ref<GameObject> parent;
    Ref<GameObject> AmmoEnded;
    bool testing = false;
    int enemyWaves = 0;
    Ref<GameObject> playerDeadBody;
    Ref<TargetCountManager> targetManager;
    UIContainer uiContainer;
    SurvivalMode survivalMode;
    HunterMode hunterMode;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Set-up and start.
    void StartCutscene();
    void StopCutscene();
    void SkipCutscene();
    void StartLevel();
    void EnableUI();
    void DisableUI();
    void EnableScopeOnStart();
    void ShowSliderPanel();
    void ShowShootPanel();
    void firstfiredone();

    // Pause menu.
    void PauseButtonClick();
    void Resume();
    void mainmenu();
    void Restart();
    void gotogunselection();

    // End of a play: the first end call wins.
    void ModeGameOver();
    virtual void gameover();
    void levelcomplete();
    void NextScene();

    // The registry of creatures that can be alerted and frozen.
    void RegisterObserver(GameObject* obj);
    void NotifyObserver();
    // Holds every registered creature, then every pooled civilian, while the kill-shot camera flies.
    void FreezeAll();
    void UnFreezeAll();

    // Kill reports and notifications.
    virtual void EnemyKilled(GameObject* obj);
    virtual void ObjectiveAcheived(GameObject* obj) { EnemyKilled(obj); }
    virtual void CivilianKilled();
    virtual void SetEnemyAlarm(std::string msg);
    void DisableEnemyAlarm();
    virtual void GiveScorePopUp(int score, std::string shotType);
    // The shot debrief after a hit on a creature: distance, zone, drop and drift at the target, flight
    // time and points, for a few seconds (stored preference "ShotDebrief", on unless set to 0).
    void ShowShotDebrief(float distance, int zone, float drop, float drift, float flightTime, int points);
    void HideShotDebrief();

    // Waves, revive and the timer.
    void ShowEnemyWaveUI();
    void HideEnemyWaveUI();
    void NextSurvivalWave();
    void NextHuntingTarget();
    void ShowAdToRevive();
    void Revive();
    void TimerStopped(float timer, std::string maxTime);
    // The objectives manager's complete or missed routine, one second after the deciding kill.
    void HuntingObjectiveEnded(bool completed);

    ModeType mode() const;
    int currentLevel() const;
    int remainingTargets() const { return targetCount; }
    float survivalSeconds() const { return survivalRecord; }
    bool ended() const { return ended_; }
    const Observer& observerRegistry() const { return observer; }

    template <class B>
    static void Describe(B& b) {
        b.Field("fpsCamera", &GamePlayScene::fpsCamera);
        b.Field("PauseDialouge", &GamePlayScene::PauseDialouge);
        b.Field("failMessage", &GamePlayScene::failMessage);
        b.Field("level", &GamePlayScene::level);
        b.Field("player", &GamePlayScene::player);
        b.Field("mainCanvas", &GamePlayScene::mainCanvas);
        b.Field("cfPanel", &GamePlayScene::cfPanel);
        b.Field("trackPad", &GamePlayScene::trackPad);
        b.Field("EnemyCount", &GamePlayScene::EnemyCount);
        b.Field("FirstFire", &GamePlayScene::FirstFire);
        b.Field("IsPause", &GamePlayScene::IsPause);
        b.Field("debuglevel", &GamePlayScene::debuglevel);
        b.Field("gunlist", &GamePlayScene::gunlist);
        b.Field("selectedgun", &GamePlayScene::selectedgun);
        b.Field("parent", &GamePlayScene::parent);
        b.Field("AmmoEnded", &GamePlayScene::AmmoEnded);
        b.Field("testing", &GamePlayScene::testing);
        b.Field("enemyWaves", &GamePlayScene::enemyWaves);
        b.Field("playerDeadBody", &GamePlayScene::playerDeadBody);
        b.Field("targetManager", &GamePlayScene::targetManager);
        b.Field("uiContainer", &GamePlayScene::uiContainer);
        b.Field("survivalMode", &GamePlayScene::survivalMode);
        b.Field("hunterMode", &GamePlayScene::hunterMode);
        b.Method("StartCutscene", &GamePlayScene::StartCutscene);
        b.Method("StopCutscene", &GamePlayScene::StopCutscene);
        b.Method("SkipCutscene", &GamePlayScene::SkipCutscene);
        b.Method("StartLevel", &GamePlayScene::StartLevel);
        b.Method("EnableUI", &GamePlayScene::EnableUI);
        b.Method("DisableUI", &GamePlayScene::DisableUI);
        b.Method("EnableScopeOnStart", &GamePlayScene::EnableScopeOnStart);
        b.Method("ShowSliderPanel", &GamePlayScene::ShowSliderPanel);
        b.Method("ShowShootPanel", &GamePlayScene::ShowShootPanel);
        b.Method("firstfiredone", &GamePlayScene::firstfiredone);
        b.Method("PauseButtonClick", &GamePlayScene::PauseButtonClick);
        b.Method("Resume", &GamePlayScene::Resume);
        b.Method("mainmenu", &GamePlayScene::mainmenu);
        b.Method("Restart", &GamePlayScene::Restart);
        b.Method("gotogunselection", &GamePlayScene::gotogunselection);
        b.Method("ModeGameOver", &GamePlayScene::ModeGameOver);
        b.Method("gameover", &GamePlayScene::gameover);
        b.Method("levelcomplete", &GamePlayScene::levelcomplete);
        b.Method("NextScene", &GamePlayScene::NextScene);
        b.Method("NotifyObserver", &GamePlayScene::NotifyObserver);
        b.Method("FreezeAll", &GamePlayScene::FreezeAll);
        b.Method("UnFreezeAll", &GamePlayScene::UnFreezeAll);
        b.Method("CivilianKilled", &GamePlayScene::CivilianKilled);
        b.Method("DisableEnemyAlarm", &GamePlayScene::DisableEnemyAlarm);
        b.Method("HideShotDebrief", &GamePlayScene::HideShotDebrief);
        b.Method("ShowEnemyWaveUI", &GamePlayScene::ShowEnemyWaveUI);
        b.Method("HideEnemyWaveUI", &GamePlayScene::HideEnemyWaveUI);
        b.Method("NextSurvivalWave", &GamePlayScene::NextSurvivalWave);
        b.Method("NextHuntingTarget", &GamePlayScene::NextHuntingTarget);
        b.Method("ShowAdToRevive", &GamePlayScene::ShowAdToRevive);
        b.Method("Revive", &GamePlayScene::Revive);
    }

private:
    // Set-up phases.
    void TakeHolders();
    void TakePlayerParts();
    void ArmPlayer();
    void SetUpCampaign();
    void PlacePlayer(const Transform* at);
    LevelsData* CurrentLevelData();
    // Play phases.
    void CampaignKill(GameObject* obj);
    void SurvivalKill();
    Routine WaveComplete();
    Routine AfterPanel(bool survival);
    void EndPlay(bool completed);
    void ShowCrosshair(bool on);
    void GiveBullets(int ammo);
    void SaveRecord();
    // Calls `op` after `seconds` of game time, unless `generation` has moved on by then (a later call of
    // the same kind restarts the wait). Routines rather than calls by name, so a derived controller keeps
    // its own method table out of it.
    using Operation = void (GamePlayScene::*)();
    void After(float seconds, Operation op, int* generation = nullptr);
    Routine Delayed(float seconds, Operation op, int* generation, int expected);
    static void Show(const Ref<GameObject>& panel, bool on);
    static void SetText(GameObject* holder, const std::string& text);

    Observer observer;
    float survivalRecord = 0;
    bool alarm = true;
    int targetCount = 0;
    // Mends beyond the plain rules: one start, one end, a pause that resumes to what it found, and a
    // level out of range sent back to the level selection.
    bool started_ = false;
    bool ended_ = false;
    bool completeScheduled_ = false;
    bool levelInvalid_ = false;
    float pausedTimeScale_ = 1;
    bool pausedIsPause_ = false;
    int civilianListener_ = 0;
    Ref<GameObject> rifle_;
    int debriefGeneration_ = 0;

    // The first-play hints belong to the player's view: while the interface is down (a shot camera has the
    // view) they are hidden, and the hints that should show then come back with it.
    void ShowHint(const Ref<GameObject>& hint, bool on);
    bool hintsHeld_ = false;
    std::vector<Ref<GameObject>> heldHints_;
};

}  // namespace ls
