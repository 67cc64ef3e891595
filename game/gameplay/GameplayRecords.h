/*
 * Holds the plain records a play is set up from: Campaign levels with their targets, the panels,
 * and the Survival and Hunter set-ups. The records carry data and no play logic; each one's
 * Describe passes its field names and member pointers to a builder. LevelFault reads a LevelsData
 * and goes through its Targets in list order to decide whether the level can be played. Scene
 * objects are held by Ref, which can be empty, so code that follows one has to check it first.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "game/gameplay/ObjectivesManager.h"

namespace ls {

// One kind of creature a Campaign level asks for; `targetCount` is counted down during the play.
struct Targets {
    // LevelFault counts the level's objects with exactly this name and the tag "Enemy", so
    // renaming a creature object means changing this text too.
    std::string targetName;
    // The default of 0 is not playable: LevelFault refuses a target below 1, so a new record has
    // to set it.
    int targetCount = 0;
    // Copies of the record share one texture, which lives as long as its last holder.
    std::shared_ptr<Texture2D> targetSprite;

    // A template over the builder, so this header needs no builder type; the builder only has to
    // offer Field(name, member).
    template <class B>
    static void Describe(B& b) {
        b.Field("targetName", &Targets::targetName);
        b.Field("targetCount", &Targets::targetCount);
        b.Field("targetSprite", &Targets::targetSprite);
    }
};

// One Campaign level: its own objects, where the player stands, what must be killed, and whether any
// other kill fails it.
struct LevelsData {
    // May be empty; LevelFault then looks at the targets alone and asks for no start point.
    Ref<GameObject> LevelsObject;
    Ref<Transform> Playerpos;
    // With an empty list LevelFault answers "no targets".
    std::vector<Targets> targets;
    bool noOtherKills = false;

    template <class B>
    static void Describe(B& b) {
        b.Field("LevelsObject", &LevelsData::LevelsObject);
        b.Field("Playerpos", &LevelsData::Playerpos);
        b.Field("targets", &LevelsData::targets);
        b.Field("noOtherKills", &LevelsData::noOtherKills);
    }
};

// The gameplay scene's panels.
struct UIContainer {
    Ref<GameObject> timerPanel;
    Ref<GameObject> killCountPanel;
    Ref<GameObject> wavesPanel;
    Ref<GameObject> survivalRecordPanel;
    Ref<GameObject> survivalWaveCompletePanel;
    Ref<GameObject> huntingTargetCompletePanel;
    Ref<GameObject> huntingTargetMissedPanel;
    Ref<GameObject> yourSurvivalTimeText;
    Ref<GameObject> survivalRecordText;
    Ref<GameObject> huntingRecordText;
    Ref<GameObject> alarmUI;
    Ref<GameObject> gotScorePopUp;
    Ref<GameObject> skipBtn;
    Ref<GameObject> swipePanel;
    Ref<GameObject> sliderPanel;
    Ref<GameObject> shootPanel;
    Ref<GameObject> LevelsObjective;
    Ref<GameObject> Loading;
    Ref<GameObject> shotDebrief;  // the shot debrief's text

    template <class B>
    static void Describe(B& b) {
        // A panel added above needs its own line here, or the builder never hears of it.
        b.Field("timerPanel", &UIContainer::timerPanel);
        b.Field("killCountPanel", &UIContainer::killCountPanel);
        b.Field("wavesPanel", &UIContainer::wavesPanel);
        b.Field("survivalRecordPanel", &UIContainer::survivalRecordPanel);
        b.Field("survivalWaveCompletePanel", &UIContainer::survivalWaveCompletePanel);
        b.Field("huntingTargetCompletePanel", &UIContainer::huntingTargetCompletePanel);
        b.Field("huntingTargetMissedPanel", &UIContainer::huntingTargetMissedPanel);
        b.Field("yourSurvivalTimeText", &UIContainer::yourSurvivalTimeText);
        b.Field("survivalRecordText", &UIContainer::survivalRecordText);
        b.Field("huntingRecordText", &UIContainer::huntingRecordText);
        b.Field("alarmUI", &UIContainer::alarmUI);
        b.Field("gotScorePopUp", &UIContainer::gotScorePopUp);
        b.Field("skipBtn", &UIContainer::skipBtn);
        b.Field("swipePanel", &UIContainer::swipePanel);
        b.Field("sliderPanel", &UIContainer::sliderPanel);
        b.Field("shootPanel", &UIContainer::shootPanel);
        b.Field("LevelsObjective", &UIContainer::LevelsObjective);
        b.Field("Loading", &UIContainer::Loading);
        b.Field("shotDebrief", &UIContainer::shotDebrief);
    }
};

// The Survival set-up: where the player stands, the wave spawner, the intro, and the wave counts.
struct SurvivalMode {
    Ref<Transform> playerPosition;
    Ref<GameObject> spawner;
    Ref<GameObject> cutsceneManager;
    int enemyGenerate = 0;
    std::vector<int> enemyWaveCount;
    int enemyKilled = 0;

    template <class B>
    static void Describe(B& b) {
        b.Field("playerPosition", &SurvivalMode::playerPosition);
        b.Field("spawner", &SurvivalMode::spawner);
        b.Field("cutsceneManager", &SurvivalMode::cutsceneManager);
        b.Field("enemyGenerate", &SurvivalMode::enemyGenerate);
        b.Field("enemyWaveCount", &SurvivalMode::enemyWaveCount);
        b.Field("enemyKilled", &SurvivalMode::enemyKilled);
    }
};

// The Hunter set-up: where the player stands, the herd spawner, the objectives and the intro.
struct HunterMode {
    Ref<Transform> playerPosition;
    Ref<GameObject> spawner;
    // Its targetNames decide which kills count towards an objective, and its Start sets up the
    // first one.
    Ref<ObjectivesManager> objectivesManager;
    Ref<GameObject> cutsceneManager;

    template <class B>
    static void Describe(B& b) {
        b.Field("playerPosition", &HunterMode::playerPosition);
        b.Field("spawner", &HunterMode::spawner);
        b.Field("objectivesManager", &HunterMode::objectivesManager);
        b.Field("cutsceneManager", &HunterMode::cutsceneManager);
    }
};

}  // namespace ls
