// The gameplay controller's second half: kills turned into progress, the Survival waves and timer, the
// revive, the alarm banner, the score pop-up and the shot debrief.
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/ADS_HUB.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/EventsManager.h"
#include "game/gameplay/GameComplete.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/GameplayAnalytics.h"
#include "game/gameplay/GameplayRules.h"
#include "game/gameplay/PlayerDeath.h"
#include "game/gameplay/ScoresManagerKit.h"
#include "game/gameplay/TimerScript.h"
#include "game/state/SingleClass.h"

namespace ls {

namespace {
// Returns null when the panel or its timer is missing, so callers test the result before use.
TimerScript* TimerOf(const UIContainer& ui) {
    GameObject* panel = ui.timerPanel.get();
    return panel ? panel->GetComponentInChildren<TimerScript>(true) : nullptr;
}

// The operation is found by name, and a spawner without it is not reported, so a misspelt name
// here simply does nothing.
void SendToSpawner(GameObject* spawner, const char* operation) {
    if (spawner) spawner->SendMessage(operation, {}, SendMessageOptions::DontRequireReceiver);
}
}  // namespace

void GamePlayScene::EnemyKilled(GameObject* obj) {
    // Kills that arrive while the result scene loads no longer count.
    if (!obj || ended_) return;
    switch (mode()) {
        case ModeType::Hunter:
            ++EnemyCount;
            SetText(uiContainer.huntingRecordText.get(), std::to_string(EnemyCount));
            if (ObjectivesManager* objectives = hunterMode.objectivesManager.get())
                objectives->ObjectiveTargetKilled(obj);
            // Hunter returns before the alert at the end, so its kills do not call NotifyObserver
            // from here; the objectives manager judges them instead.
            return;
        case ModeType::Campaign:
            CampaignKill(obj);
            break;
        case ModeType::Survival:
            SurvivalKill();
            break;
    }
    NotifyObserver();
}

// Matches the victim's object name against the level's target list, counts it down and schedules
// the end of the play. Both ends wait five seconds, so the earlier one wins: a wrong kill at
// second 0 fails the play at 5, even if the last target falls at 2 and schedules completion for 7.
void GamePlayScene::CampaignKill(GameObject* obj) {
    LevelsData* current = CurrentLevelData();
    if (!current) return;
    bool isTargetKind = false;
    bool counted = false;
    for (size_t i = 0; i < current->targets.size(); ++i) {
        Targets& t = current->targets[i];
        if (t.targetName != obj->name()) continue;
        isTargetKind = true;
        // One kill lowers one entry, even when two carry the same name. With counts 1 and 1, the
        // first kill empties the first entry and the second kill the other; a third lowers nothing
        // but is still a target kind, so it is no wrong target.
        if (counted || t.targetCount <= 0) continue;
        counted = true;
        --t.targetCount;
        --targetCount;
        // The counter is addressed by list index, matching the order in which SetUpCampaign handed
        // the entries over.
        if (TargetCountManager* counter = targetManager.get())
            counter->UpdateTarget(static_cast<int>(i), t.targetCount);
    }
    // Killing something off the list fails the play only in levels that forbid other kills.
    if (!isTargetKind && current->noOtherKills) {
        failMessage = "You shot the wrong target";
        After(5, &GamePlayScene::gameover);
    }
    // Scheduled once: later kills change nothing, and the first end of the play wins anyway.
    if (targetCount <= 0 && !completeScheduled_) {
        completeScheduled_ = true;
        if (const ScoresManagerKit* scores = ScoresManagerKit::instance.get())
            GameComplete::Score = scores->Score;
        After(5, &GamePlayScene::levelcomplete);
    }
}

// Kills before the first wave count for nothing; waves past the table repeat its last entry.
void GamePlayScene::SurvivalKill() {
    if (enemyWaves < 1) return;
    ++survivalMode.enemyKilled;
    // Tests for equality, so the wave completes once: with a size of 5 the fifth kill starts the
    // routine, and a sixth during its wait does not start another.
    if (survivalMode.enemyKilled == WaveSize(survivalMode.enemyWaveCount, enemyWaves))
        StartCoroutine(WaveComplete());
}

// The wave-complete panel holds the game; IsPause keeps the action camera from lifting the time scale.
Routine GamePlayScene::WaveComplete() {
    co_await WaitForSeconds(1);
    // The play may have ended during the second of waiting, and the panel must not then stop time
    // while the result scene loads.
    if (ended_) co_return;
    Show(uiContainer.survivalWaveCompletePanel, true);
    if (TimerScript* timer = TimerOf(uiContainer)) timer->StopTimer();
    ShowCrosshair(false);
    // Stopped only after the wait, which runs on game time and would not finish at a time scale of
    // 0.
    Time::SetTimeScale(0);
    IsPause = true;
}

void GamePlayScene::NextSurvivalWave() {
    Show(uiContainer.survivalWaveCompletePanel, false);
    Show(uiContainer.Loading, true);
    StartCoroutine(AfterPanel(true));
}

void GamePlayScene::NextHuntingTarget() {
    Show(uiContainer.huntingTargetCompletePanel, false);
    Show(uiContainer.Loading, true);
    StartCoroutine(AfterPanel(false));
}

// Shared way out of the Survival and Hunter panels. Time has to run again before the first wait,
// since the waits count game time. The ad is asked for between the two waits, while the Loading
// panel covers the view.
Routine GamePlayScene::AfterPanel(bool survival) {
    IsPause = false;
    Time::SetTimeScale(1);
    co_await WaitForSeconds(1);
    if (ADS_HUB* ads = ADS_HUB::instance.get()) ads->ShowInterstitialAd();
    co_await WaitForSeconds(1);
    Show(uiContainer.Loading, false);
    if (survival) {
        Time::SetTimeScale(1);
        SendToSpawner(survivalMode.spawner.get(), "StartAutoSpawner");
        ShowEnemyWaveUI();
        // Reset after the new wave is announced, so kills made during the loading seconds are
        // dropped. Without it, a wave of 8 following one of 5 would start at 5 and be complete
        // after three kills.
        survivalMode.enemyKilled = 0;
        survivalMode.enemyGenerate = 0;
    } else {
        SendToSpawner(hunterMode.spawner.get(), "StartAutoSpawner");
    }
    ShowCrosshair(true);
}

// Holds the game behind the complete or the missed panel. NextHuntingTarget or Revive sets time
// running again and restarts the spawner.
void GamePlayScene::HuntingObjectiveEnded(bool completed) {
    if (ended_) return;
    ShowCrosshair(false);
    Time::SetTimeScale(0);
    IsPause = true;
    Show(completed ? uiContainer.huntingTargetCompletePanel : uiContainer.huntingTargetMissedPanel, true);
    SendToSpawner(hunterMode.spawner.get(), "StopSpawner");
}

// Begins the wave as well as showing its banner: it raises the wave number, makes the spawner
// harder and runs the timer. Calling it only to show the panel would skip a wave.
void GamePlayScene::ShowEnemyWaveUI() {
    Show(uiContainer.wavesPanel, true);
    After(3, &GamePlayScene::HideEnemyWaveUI);
    // Raised before the text is built, so the first banner reads 1.
    ++enemyWaves;
    SetText(uiContainer.wavesPanel.get(), "Wave  " + std::to_string(enemyWaves));
    SendToSpawner(survivalMode.spawner.get(), "IncreaseDifficulty");
    if (TimerScript* timer = TimerOf(uiContainer)) timer->RunTimer();
}

void GamePlayScene::HideEnemyWaveUI() {
    Show(uiContainer.wavesPanel, false);
}

// Keeps this run's time for SaveRecord and fills both time texts. The best time loses its fraction
// before formatting, so 95.7 is shown as 95 seconds; without a holder it counts as 0.
void GamePlayScene::TimerStopped(float timer, std::string maxTime) {
    survivalRecord = timer;
    SetText(uiContainer.yourSurvivalTimeText.get(), maxTime);
    const SingleClass* holder = SingleClass::Instance.get();
    const float best = holder ? holder->data.survivalRecord : 0;
    SetText(uiContainer.survivalRecordText.get(), TimeText(static_cast<int64_t>(best)));
}

// ---- Revive -------------------------------------------------------------------------------------------

// The revive comes only from the ad manager's reward; without one (or with an ad not watched to the end)
// nothing changes, and the panel's Restart and Main-menu buttons remain the way on.
void GamePlayScene::ShowAdToRevive() {
    ADS_HUB* ads = ADS_HUB::instance.get();
    if (!ads) return;
    // The purpose is noted before the ad is shown, so that the reward can be matched to the
    // revive.
    ads->currentAdCall = ADS_HUB::AdCalling::revivePlayer;
    ads->ShowRewardedAd();
}

// Takes back what stopped the play, by mode: in Survival the record panel, timer and spawner
// stopped by ModeGameOver, in Hunter the hold set by HuntingObjectiveEnded. A play that has
// already ended cannot be revived.
void GamePlayScene::Revive() {
    if (ended_) return;
    if (mode() == ModeType::Survival) {
        Show(uiContainer.survivalRecordPanel, false);
        Show(uiContainer.timerPanel, true);
        if (TimerScript* timer = TimerOf(uiContainer)) timer->RunTimer();
        SendToSpawner(survivalMode.spawner.get(), "StartAutoSpawner");
        SendToSpawner(survivalMode.spawner.get(), "SurvivalRevive");
        Show(cfPanel, true);
        if (GameObject* p = player.get()) {
            if (auto* dm = p->GetComponent<DamageManagerKit>()) {
                // Health and its bar are set separately, and both before the player is switched on
                // again, so it does not return with the old values.
                dm->hp = 200;
                if (GameObject* filler = dm->healthBarFiller.get())
                    if (auto* image = filler->GetComponent<Image>()) image->fillAmount = 1;
            }
            p->SetActive(true);
        }
        // Only the player's own body goes: a creature's ragdoll may have been recorded last.
        if (GameObject* body = playerDeadBody.get(); body && body->GetComponent<PlayerDeath>()) Destroy(body);
        // Forgotten even when the body is left in place, so a later revive does not look at it
        // again.
        playerDeadBody.reset();
    } else if (mode() == ModeType::Hunter) {
        // Hunter's missed panel stopped time, so it is restarted here; ModeGameOver in Survival
        // leaves the time scale alone.
        Time::SetTimeScale(1);
        Show(uiContainer.huntingTargetMissedPanel, false);
        SendToSpawner(hunterMode.spawner.get(), "StartAutoSpawner");
        Show(cfPanel, true);
    }
    IsPause = false;
    LogAnalyticsEvent("RewardedAd_Revive");
}

// ---- Notifications ------------------------------------------------------------------------------------

void GamePlayScene::CivilianKilled() {
    // The message is set before the event, so listeners can already read it. The play is ended by
    // the listener added in Start, not here.
    failMessage = "Civilian has been killed";
    if (EventsManager* events = EventsManager::instance.get()) events->CivilianKilled.Invoke();
}

void GamePlayScene::SetEnemyAlarm(std::string msg) {
    // alarm means ready for a new banner. One raised at second 0 blocks another at second 2, whose
    // message is dropped and not queued; from second 3 on the next is accepted.
    if (!alarm) return;
    alarm = false;
    Show(uiContainer.alarmUI, true);
    if (!msg.empty())
        if (GameObject* ui = uiContainer.alarmUI.get())
            if (auto* text = ui->GetComponentInChildren<Text>(true)) {
                text->text = msg;
                // DisableEnemyAlarm switches the text off with the banner, so a new message has to
                // switch it on again. An empty message leaves the text as it is.
                text->setEnabled(true);
            }
    After(3, &GamePlayScene::DisableEnemyAlarm);
}

void GamePlayScene::DisableEnemyAlarm() {
    Show(uiContainer.alarmUI, false);
    if (GameObject* ui = uiContainer.alarmUI.get())
        if (auto* text = ui->GetComponentInChildren<Text>(true)) text->setEnabled(false);
    alarm = true;
}

// The pop-up's own clip shows its text, fades it and hides it; a second pop-up restarts the clip.
void GamePlayScene::GiveScorePopUp(int score, std::string shotType) {
    // The score is added even when the scene has no pop-up to show it.
    if (ScoresManagerKit* scores = ScoresManagerKit::instance.get()) scores->AddScore(score);
    GameObject* popUp = uiContainer.gotScorePopUp.get();
    SetText(popUp, PopUpText(score, shotType));
    // The clip hides the pop-up when it ends, so it is shown again before the clip is played.
    Show(uiContainer.gotScorePopUp, true);
    if (Animation* clip = popUp ? popUp->GetComponent<Animation>() : nullptr) {
        clip->Stop();
        clip->Play();
    }
}

void GamePlayScene::ShowShotDebrief(float distance, int zone, float drop, float drift, float flightTime,
                                    int points) {
    GameObject* debrief = uiContainer.shotDebrief.get();
    // The stored preference counts as 1 when it has never been set, so the debrief is on by
    // default.
    if (!debrief || PlayerPrefs::GetInt("ShotDebrief", 1) == 0) return;
    char line[192];
    // A line longer than the buffer is cut off and still terminated. A distance of 312.4 prints as
    // 312 m, and a drop of 0.456 as 0.46.
    std::snprintf(line, sizeof line, "%.0f m  %s  drop %.2f  drift %.2f  %.2f s  +%d", distance,
                  ZoneName(zone), drop, drift, flightTime, points);
    SetText(debrief, line);
    debrief->SetActive(true);
    // The counter gives each shot its full four seconds: shots at 0 and 3 set it to 1 and then 2,
    // so the first wait ends at 4 without effect and the second hides the line at 7.
    After(4, &GamePlayScene::HideShotDebrief, &debriefGeneration_);
}

void GamePlayScene::HideShotDebrief() {
    Show(uiContainer.shotDebrief, false);
}

}  // namespace ls
