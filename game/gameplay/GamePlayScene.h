#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ls {

class EnemyAI;

// The Survival set-up as the wave spawner reads and counts it.
struct SurvivalMode {
    int enemyGenerate = 0;            // creatures spawned in the current wave
    std::vector<int> enemyWaveCount;  // creatures per wave, entry n - 1 for wave n

    template <class B>
    static void Describe(B& b) {
        b.Field("enemyGenerate", &SurvivalMode::enemyGenerate);
        b.Field("enemyWaveCount", &SurvivalMode::enemyWaveCount);
    }
};

// The controller of the gameplay scene. Here: the registry of ground creatures that can be alerted and
// frozen, the UI switches the bullet uses, and the members the damage manager reports to.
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
    std::string failMessage;
    Ref<GameObject> player;
    Ref<GameObject> mainCanvas;
    Ref<GameObject> cfPanel;
    Ref<GameObject> trackPad;
    Ref<GameObject> playerDeadBody;

    void Awake() override;
    void OnDestroy() override;

    void RegisterObserver(GameObject* obj);
    void NotifyObserver();
    // Holds every registered creature, then every pooled civilian, while the kill-shot camera flies.
    void FreezeAll();
    void UnFreezeAll();

    void EnableUI();
    void DisableUI();

    // Kill reports from the damage manager. Mode progress is the kill rules' part of the controller.
    virtual void EnemyKilled(GameObject* obj);
    virtual void CivilianKilled();
    virtual void SetEnemyAlarm(std::string msg);
    virtual void GiveScorePopUp(int score, std::string shotType);

    const Observer& observerRegistry() const { return observer; }

    template <class B>
    static void Describe(B& b) {
        b.Field("fpsCamera", &GamePlayScene::fpsCamera);
        b.Field("failMessage", &GamePlayScene::failMessage);
        b.Field("player", &GamePlayScene::player);
        b.Field("mainCanvas", &GamePlayScene::mainCanvas);
        b.Field("cfPanel", &GamePlayScene::cfPanel);
        b.Field("trackPad", &GamePlayScene::trackPad);
        b.Field("playerDeadBody", &GamePlayScene::playerDeadBody);
        b.Field("FirstFire", &GamePlayScene::FirstFire);
        b.Field("enemyWaves", &GamePlayScene::enemyWaves);
        b.Field("survivalMode", &GamePlayScene::survivalMode);
        b.Method("NotifyObserver", &GamePlayScene::NotifyObserver);
        b.Method("FreezeAll", &GamePlayScene::FreezeAll);
        b.Method("UnFreezeAll", &GamePlayScene::UnFreezeAll);
        b.Method("EnableUI", &GamePlayScene::EnableUI);
        b.Method("DisableUI", &GamePlayScene::DisableUI);
        b.Method("CivilianKilled", &GamePlayScene::CivilianKilled);
        b.Field("IsPause", &GamePlayScene::IsPause);
        b.Field("AmmoEnded", &GamePlayScene::AmmoEnded);
        b.Method("firstfiredone", &GamePlayScene::firstfiredone);
        b.Method("ShowShootPanel", &GamePlayScene::ShowShootPanel);
    }

    // What the input controller uses.
    bool IsPause = false;
    Ref<GameObject> AmmoEnded;  // out-of-ammunition panel
    bool FirstFire = false;
    void firstfiredone() { FirstFire = true; }
    void ShowShootPanel();

private:
    Observer observer;
    bool alarm = true;

public:
    // Read and called by creature code; the end-of-play and kill rules fill them in.
    int enemyWaves = 0;
    SurvivalMode survivalMode;
    virtual void gameover() {}
    virtual void ObjectiveAcheived(GameObject* obj) { EnemyKilled(obj); }
};

}  // namespace ls
