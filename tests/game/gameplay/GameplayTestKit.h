#pragma once
// Small gameplay scenes built in code: the controller with its panels as plain objects (each with a text
// child), the score keeper, the events hub, the mode and level holders, a stand-in player, and creatures
// that are only named objects. A fresh data folder keeps the stored preferences and the save apart.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/gameplay/EventsManager.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/NPCPoolManager.h"
#include "game/gameplay/ScoresManagerKit.h"
#include "game/gameplay/TimerScript.h"
#include "game/menus/LevelsSelection.h"
#include "game/menus/ModesSelection.h"
#include "support/TempDataFolder.h"

namespace ls::testing {

class GameplayTest : public ::testing::Test {
protected:
    GameplayTest() : world(Options()) { Time::SetTimeScale(1); }
    ~GameplayTest() override {
        Time::SetTimeScale(1);
        ModesSelection::instance.reset();
        LevelsSelection::instance.reset();
    }
    static WorldOptions Options() {
        WorldOptions o;
        o.fixedFrameTime = 0.02f;
        return o;
    }
    void Frames(int n) { world.RunFrames(n); }
    // Steps until `seconds` of game time have passed (at the current time scale).
    void Seconds(float seconds) {
        ASSERT_GT(Time::timeScale, 0) << "game time stands still";
        const float end = Time::time + seconds;
        for (int guard = 0; Time::time < end - 1e-4f && guard < 100000; ++guard) world.Frame();
    }

    // The holders a play started from the menus leaves behind; they outlive scene loads.
    void Holders(ModeType mode, int level) {
        GameObject* go = GameObject::Create("Holders");
        DontDestroyOnLoad(go);
        auto* modes = go->AddComponent<ModesSelection>();
        auto* levels = go->AddComponent<LevelsSelection>();
        modes->modeType = mode;
        levels->CurrentLevel = level;
        ModesSelection::instance = modes;
        LevelsSelection::instance = levels;
    }

    // A hidden panel with a text child.
    GameObject* Panel(const std::string& name, bool active = false) {
        GameObject* go = GameObject::Create(name);
        GameObject* t = GameObject::Create(name + " Text", go->transform());
        t->AddComponent<Text>();
        go->SetActive(active);
        return go;
    }
    static std::string TextOf(const Ref<GameObject>& holder) {
        GameObject* go = holder.get();
        const Text* t = go ? go->GetComponentInChildren<Text>(true) : nullptr;
        return t ? t->text : "<none>";
    }
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }

    // The controller, configured before it wakes, then one frame so it starts.
    GamePlayScene* Build(const std::function<void(GamePlayScene&)>& configure = {}) {
        world.BeginBatch();
        GameObject* root = GameObject::Create("GamePlay");
        game = root->AddComponent<GamePlayScene>();
        scores = root->AddComponent<ScoresManagerKit>();
        events = root->AddComponent<EventsManager>();
        root->AddComponent<NPCPoolManager>();
        player = GameObject::Create("Player");
        player->setTag("Player");
        game->player = player;
        UIContainer& ui = game->uiContainer;
        for (Ref<GameObject>* slot :
             {&ui.killCountPanel, &ui.wavesPanel, &ui.survivalRecordPanel, &ui.survivalWaveCompletePanel,
              &ui.huntingTargetCompletePanel, &ui.huntingTargetMissedPanel, &ui.yourSurvivalTimeText,
              &ui.survivalRecordText, &ui.huntingRecordText, &ui.alarmUI, &ui.gotScorePopUp, &ui.skipBtn,
              &ui.swipePanel, &ui.sliderPanel, &ui.shootPanel, &ui.Loading, &ui.shotDebrief})
            *slot = Panel("panel");
        ui.LevelsObjective = Panel("Mission", true);
        ui.timerPanel = Panel("Timer");
        GameObject* timerText = GameObject::Create("Time", ui.timerPanel->transform());
        timer = ui.timerPanel->AddComponent<TimerScript>();
        timer->timerText = timerText->AddComponent<Text>();
        game->PauseDialouge = Panel("Pause");
        if (configure) configure(*game);
        world.EndBatch();
        Frames(1);
        return game;
    }

    // The mission panel's OK: the play runs.
    void Play() {
        Time::SetTimeScale(1);
        game->IsPause = false;
        game->StartLevel();
    }

    // A creature as the kill rules see it: a named object.
    GameObject* Creature(const std::string& name) { return GameObject::Create(name); }

    World world;
    TempDataFolder data;
    GamePlayScene* game = nullptr;
    ScoresManagerKit* scores = nullptr;
    EventsManager* events = nullptr;
    TimerScript* timer = nullptr;
    GameObject* player = nullptr;
};

}  // namespace ls::testing
