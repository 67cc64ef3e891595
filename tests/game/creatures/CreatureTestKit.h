/*
 * Each test gets its own world, which Frames steps by hand, so delayed effects such as a death can
 * be checked at an exact frame. The recorders replace virtual methods of the real components and
 * keep the arguments in plain lists that tests read afterwards. AddGameplay puts them in the
 * world, and until it is called the singleton pointers stay null, which suits tests of a bare
 * scene.
 */
#pragma once
// Small gameplay scenes for the damage, registry and receiver tests: recording stand-ins for the score
// keeper, the controller's kill rules and the indicator, on a headless world stepping
// one physics step per frame.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/creatures/CivilianAI.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/creatures/EnemyAI.h"
#include "game/gameplay/DamageIndicator.h"
#include "game/gameplay/EventsManager.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/NPCPoolManager.h"
#include "game/gameplay/ScoresManagerKit.h"

namespace ls::testing {

// Neither overload calls the base class, so the lists are the only trace of a score.
struct RecordingScores : ScoresManagerKit {
    struct Kill {
        int score;
        float distance;
        int suffix;
    };
    std::vector<Kill> kills;
    std::vector<int> added;
    void AddScore(int score) override { added.push_back(score); }
    void AddScore(int score, float distance, int suffix) override {
        kills.push_back({score, distance, suffix});
    }
};

// Most overrides only record, which keeps a game over from ending the play under test.
// CivilianKilled and GiveScorePopUp also run the real method, because tests check its effects,
// such as the fail message.
struct RecordingGame : GamePlayScene {
    std::vector<std::string> enemiesKilled;
    int civiliansKilled = 0;
    std::vector<std::string> alarms;
    std::vector<std::pair<int, std::string>> popUps;
    int gameovers = 0;
    std::vector<std::string> objectives;
    void gameover() override { ++gameovers; }
    void ObjectiveAcheived(GameObject* obj) override { objectives.push_back(obj ? obj->name() : "<none>"); }
    // The name is stored instead of the pointer, since the creature may be destroyed before the
    // test looks.
    void EnemyKilled(GameObject* obj) override { enemiesKilled.push_back(obj ? obj->name() : "<none>"); }
    void CivilianKilled() override {
        ++civiliansKilled;
        GamePlayScene::CivilianKilled();
    }
    void SetEnemyAlarm(std::string msg) override { alarms.push_back(std::move(msg)); }
    void GiveScorePopUp(int score, std::string shotType) override {
        // The text is copied into the list before it is moved on; in the other order the record
        // could be left with an emptied string.
        popUps.emplace_back(score, shotType);
        GamePlayScene::GiveScorePopUp(score, std::move(shotType));
    }
};

struct RecordingIndicator : DamageIndicator {
    std::vector<int> shown;
    void ShowDamageDirection(int dir) override { shown.push_back(dir); }
};

class CreatureTest : public ::testing::Test {
protected:
    // Frame time and physics step are both 0.02 s, which gives one step per frame at normal speed.
    // Options is static because it runs before the fixture is fully built.
    CreatureTest() : world(Options()) { Time::SetFixedDeltaTime(0.02f); }
    static WorldOptions Options() {
        WorldOptions o;
        o.fixedFrameTime = 0.02f;
        return o;
    }
    void Frames(int n) { world.RunFrames(n); }

    // The gameplay scene's singletons: controller, NPC pool, events hub, score keeper.
    void AddGameplay() {
        GameObject* go = GameObject::Create("GamePlay");
        game = go->AddComponent<RecordingGame>();
        pool = go->AddComponent<NPCPoolManager>();
        events = go->AddComponent<EventsManager>();
        scores = go->AddComponent<RecordingScores>();
        // Counts raised events separately from the controller's civiliansKilled, since one death
        // can raise the event more than once.
        events->CivilianKilled.AddListener([this] { ++civilianEvents; });
    }

    // An object carrying a damage manager, with the given tag and health.
    DamageManagerKit* Creature(const std::string& name, const std::string& tag, int maxHp = 100) {
        GameObject* go = GameObject::Create(name);
        go->setTag(tag);
        auto* dm = go->AddComponent<DamageManagerKit>();
        // Both values are set together because the health bar shows hp as a share of maxHp. The
        // tag matters too: the damage manager treats "Enemy" and "civilian" deaths differently.
        dm->maxHp = maxHp;
        dm->hp = maxHp;
        return dm;
    }

    World world;
    // These point to components owned by the world and must not be deleted by a test.
    RecordingGame* game = nullptr;
    NPCPoolManager* pool = nullptr;
    EventsManager* events = nullptr;
    RecordingScores* scores = nullptr;
    int civilianEvents = 0;
};

}  // namespace ls::testing
