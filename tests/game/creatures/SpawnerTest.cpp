// The mode spawner's waves and difficulty, the Survival wave arithmetic, and the area spawners.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/creatures/AITestKit.h"
#include "game/creatures/EnemySpawnerKit.h"
#include "game/creatures/SharkSpawner.h"
#include "game/creatures/SpawnerKit.h"
#include "game/creatures/SurvivalWave.h"
#include "game/gameplay/ObjectivesManager.h"
#include "game/menus/ModesSelection.h"

using namespace ls;
using ls::testing::AITest;

namespace {

// Arguments are the number made so far, the table of wave sizes and the wave number counted from
// 1. Wave 1 reads the first entry, 5, so 4 made is not enough while 5 and 6 are. Wave 7 lies past
// three entries and uses the last, 12.
TEST(SurvivalWaveTest, SpawningStopsAtOrAboveTheWaveSize) {
    const std::vector<int> table = {5, 8, 12};
    EXPECT_FALSE(SurvivalWaveSpawned(4, table, 1));
    EXPECT_TRUE(SurvivalWaveSpawned(5, table, 1));
    EXPECT_TRUE(SurvivalWaveSpawned(6, table, 1)) << "a revive may overshoot the size";
    EXPECT_FALSE(SurvivalWaveSpawned(11, table, 7)) << "past the table the last size holds";
    EXPECT_TRUE(SurvivalWaveSpawned(12, table, 7));
}

TEST(SharkSpawnerNames, CopiesLoseTheCloneSuffix) {
    EXPECT_EQ(WithoutClone("Raptor(Clone)"), "Raptor");
    // The suffix can pile up when a copy is itself copied, so removing it once would leave
    // "Raptor(Clone)".
    EXPECT_EQ(WithoutClone("Raptor(Clone)(Clone)"), "Raptor");
    EXPECT_EQ(WithoutClone("Raptor"), "Raptor");
}

// Builds a floor and a mode holder for tests that make spawners by hand. Most then either let
// frames run the automatic spawner or switch it off and call SpawnEnemy themselves, counting the
// animals afterwards through Spawned.
class SpawnerTest : public AITest {
protected:
    SpawnerTest() {
        Floor();
        GameObject* m = GameObject::Create("Modes");
        modes = m->AddComponent<ModesSelection>();
        // The mode is read through this static, and each test that depends on a mode sets modeType
        // on the same object.
        ModesSelection::instance = modes;
    }
    // The static outlives the fixture, so it is cleared to keep the next test from finding this
    // one's holder.
    ~SpawnerTest() override { ModesSelection::instance.reset(); }

    // A failed load is recorded with its error text but does not stop the test, because the fatal
    // gtest checks cannot be used in a function that returns a value. The caller then gets null.
    GameObject* Template(const std::string& path) {
        std::string err;
        GameObject* t = world.LoadTemplate(path, err);
        EXPECT_NE(t, nullptr) << err;
        return t;
    }
    // Points stand 40 apart at z = 80, starting from x = -40, so three points lie at -40, 0 and
    // 40. That spacing keeps an animal on one point from occupying the next. An empty template
    // list or zero points is allowed and is used to test those cases.
    SharkSpawner* Spawner(std::vector<GameObject*> templates, int points) {
        GameObject* go = GameObject::Create("Spawner");
        auto* s = go->AddComponent<SharkSpawner>();
        for (GameObject* t : templates) s->enemyPrefabs.emplace_back(t);
        for (int i = 0; i < points; ++i) {
            GameObject* p = GameObject::Create("Point", go->transform());
            p->transform()->setPosition({40.0f * static_cast<float>(i) - 40, 0, 80});
            s->enemyPositions.emplace_back(p->transform());
        }
        return s;
    }
    // Looks at root objects only and recognises an animal by its EnemyAI, so the spawner, its
    // points and the player are not counted. Callers should not rely on the order of the result.
    std::vector<GameObject*> Spawned() {
        std::vector<GameObject*> out;
        for (GameObject* go : world.RootObjects())
            if (go->GetComponent<EnemyAI>()) out.push_back(go);
        return out;
    }
    ModesSelection* modes = nullptr;
};

// Five to make over three points, a try every 4 s: never more than three at once, none on an occupied
// point, nothing after the fifth, and a revive that restarts the spawner makes none.
TEST_F(SpawnerTest, SurvivalWaveOfFiveOverThreePoints) {
    modes->modeType = ModeType::Survival;
    game->enemyWaves = 1;
    game->survivalMode.enemyWaveCount = {5};
    // With this much hp the player survives the raptors for the length of the wave.
    Player({0, 0, 0}, 1000000);
    SharkSpawner* s = Spawner({Template("templates/Raptor.json")}, 3);
    // Animals are removed along the way, so the living count never shows the total. Collecting
    // instance ids counts each animal once, however many frames it lives.
    std::set<std::string> everMade;
    int most = 0;
    // Ends when the spawner switches itself off. The frame limit only stops a wave that never
    // finishes.
    for (int f = 0; f < 60 * 50 && s->autoSpawner; ++f) {
        Frames(1);
        const auto alive = Spawned();
        most = std::max(most, static_cast<int>(alive.size()));
        for (GameObject* c : alive) {
            everMade.insert(std::to_string(c->GetInstanceID()));
            EXPECT_EQ(c->name(), "Raptor");
        }
        // Removing an animal frees its point. Without this the wave would stall at three, since
        // the fourth and fifth would find each point occupied.
        if (f % 50 == 0)  // the player shoots one now and then
            if (!alive.empty()) Destroy(alive.front());
    }
    EXPECT_FALSE(s->autoSpawner);
    EXPECT_EQ(game->survivalMode.enemyGenerate, 5);
    EXPECT_EQ(everMade.size(), 5u);
    EXPECT_LE(most, 3);

    // Five of five are already made, so the restarted spawner must find the wave complete and
    // switch off again without making a sixth.
    s->StartAutoSpawner();
    s->SurvivalRevive();
    Frames(60 * 10);
    EXPECT_EQ(game->survivalMode.enemyGenerate, 5) << "the revive spawned again";
    EXPECT_FALSE(s->autoSpawner);
}

TEST_F(SpawnerTest, DifficultyThreeStrengthensAttackersAndRunnersAndHarmlessModeDisarms) {
    modes->modeType = ModeType::Hunter;
    Player({0, 0, 0});
    GameObject* flee = GameObject::Create("Flee");
    // The raptor bites for 8 with 60 health and sees 30 away; the stegosaurus flees with 180 health.
    struct Case {
        const char* name;
        const char* kind;
        bool attackMode;
        // Difficulty 3 adds 90 hp to both kinds: 60 becomes 150 and 180 becomes 270. The raptor's
        // bite rises from 8 to 14 and its sight from 30 to 1030. In the harmless case bite and
        // sight stay at 8 and 30, and hp is 100 whatever the difficulty.
        int damage, maxHp;
        float detect;
        bool flees, attackerAfter;
    };
    for (const Case& c : {Case{"attacker", "Raptor", true, 14, 150, 1030, false, true},
                          Case{"runner", "Stegosaurus", true, 10, 270, 1025, true, false},
                          Case{"harmless", "Raptor", false, 8, 100, 30, true, false}}) {
        SCOPED_TRACE(c.name);
        SharkSpawner* s = Spawner({Template(std::string("templates/") + c.kind + ".json")}, 1);
        s->difficulty = 3;
        s->AttackMode = c.attackMode;
        s->fleePoint = flee->transform();
        // With the automatic tries off, the SpawnEnemy call below is the only source of animals,
        // so exactly one is expected. The frame before that call lets the spawner start.
        s->autoSpawner = false;
        Frames(1);
        s->SpawnEnemy();
        auto alive = Spawned();
        ASSERT_EQ(alive.size(), 1u);
        // Gives the new animal a frame to start, so the values read are the ones it will live
        // with.
        Frames(1);
        auto* ai = alive[0]->GetComponent<EnemyAI>();
        EXPECT_EQ(ai->attackDamage, c.damage);
        EXPECT_EQ(alive[0]->GetComponent<DamageManagerKit>()->hp, c.maxHp);
        EXPECT_EQ(ai->runner, c.flees);
        EXPECT_EQ(ai->attacker, c.attackerAfter);
        EXPECT_EQ(ai->detectRange, c.detect);
        EXPECT_EQ(alive[0]->name(), c.kind);
        if (c.flees) {
            // Both runners flee, but only the one made in attack mode is given the spawner's flee
            // point. The harmless raptor has none.
            EXPECT_EQ(ai->fleePoint.get(), c.attackMode ? flee->transform() : nullptr);
        }
        // The animal and the spawner go before the next case, which again expects to find a single
        // animal.
        Destroy(alive[0]);
        Destroy(s->gameObject());
        Frames(1);
    }
}

// A Hunter attempt on a held point takes a free one; with every point held by animals the objective
// does not need, the ground would never change: each attempt sends the longest-standing such animal to
// the flee point, one at a time, and its point takes a new animal.
TEST_F(SpawnerTest, HunterHerdTakesAFreePointElseTheOldestUnneededAnimalMovesOn) {
    modes->modeType = ModeType::Hunter;
    Player({0, 0, 0});
    GameObject* flee = GameObject::Create("Flee");
    GameObject* holder = GameObject::Create("Objectives");
    holder->SetActive(false);  // set by hand below, not by its start
    auto* objectives = holder->AddComponent<ObjectivesManager>();
    ObjectivesManager::instance = objectives;
    // One raptor is still wanted and no triceratops, so at first a raptor holding a point counts
    // as needed.
    objectives->targetsInLine = {{"Raptor", 1}, {"Triceratops", 0}};
    SharkSpawner* s = Spawner({Template("templates/Raptor.json")}, 2);
    s->fleePoint = flee->transform();
    s->autoSpawner = false;
    Frames(1);
    s->SpawnEnemy();
    ASSERT_EQ(Spawned().size(), 1u);
    Ref<GameObject> first = Spawned()[0];
    // One of the two points is held now. The attempt must end on the other even when the held one
    // is drawn first.
    s->SpawnEnemy();
    ASSERT_EQ(Spawned().size(), 2u) << "whichever point was drawn";
    // Identifies the second animal by not being the first, since the order of Spawned is not
    // fixed.
    GameObject* second = Spawned()[0] == first.get() ? Spawned()[1] : Spawned()[0];
    Frames(1);
    // An animal counts as sent away only when it flees, no longer attacks and heads for the
    // spawner's own flee point.
    auto runs = [&](GameObject* go) {
        auto* ai = go->GetComponent<EnemyAI>();
        return ai->runner && !ai->attacker && ai->fleePoint.get() == flee->transform();
    };
    // Both points are held, but by animals the objective needs, so the attempt changes neither of
    // them.
    s->SpawnEnemy();
    EXPECT_FALSE(runs(first.get()) || runs(second)) << "the objective needs raptors";
    // From here no raptor is needed, so each further attempt on full ground may send one away.
    objectives->targetsInLine[0].amount = 0;
    s->SpawnEnemy();
    EXPECT_TRUE(runs(first.get()));
    EXPECT_FALSE(runs(second)) << "one at a time";
    // The first raptor is still alive but no longer holds its point. This attempt finds that point
    // free and fills it, so nobody else has to leave.
    s->SpawnEnemy();
    ASSERT_EQ(Spawned().size(), 3u) << "the point the leaving one gave up takes a new animal";
    EXPECT_FALSE(runs(second));
    // Both points are held again, by the second raptor and the newcomer, and the second has stood
    // longer.
    s->SpawnEnemy();
    EXPECT_TRUE(runs(second)) << "the older of the two on the points";
    EXPECT_EQ(Spawned().size(), 3u) << "they leave by the escape zone, not by the spawner";
    // Clears the static so that later tests do not see these objectives.
    ObjectivesManager::instance.reset();
}

TEST_F(SpawnerTest, FrequencyDropsByOneDownToTwo) {
    SharkSpawner* s = Spawner({}, 0);
    struct Case {
        float before, after;
    };
    // The limit is tested before the subtraction, so 2.5 still drops and lands at 1.5, below 2. A
    // value of exactly 2 stays. Difficulty rises by one in each case, even when the frequency no
    // longer moves.
    for (Case c : {Case{4, 3}, Case{2.5f, 1.5f}, Case{2, 2}}) {
        s->frequency = c.before;
        const int d = s->difficulty;
        s->IncreaseDifficulty();
        EXPECT_FLOAT_EQ(s->frequency, c.after);
        EXPECT_EQ(s->difficulty, d + 1);
    }
}

TEST_F(SpawnerTest, EmptyListsAndTemplatesWithoutAnAIMakeNothing) {
    LogCapture log;
    GameObject* rock = GameObject::Create("Rock");
    rock->SetActive(false);
    // The three cases are no templates, no points, and a template without an EnemyAI. The list is
    // built before the loop starts, so all three spawners run during each pass.
    for (SharkSpawner* s :
         {Spawner({}, 2), Spawner({Template("templates/Raptor.json")}, 0), Spawner({rock}, 2)}) {
        s->next = 0;
        // Tries the automatic path over 30 frames before the direct call, as both must cope with
        // having nothing to make.
        Frames(30);
        s->SpawnEnemy();
    }
    EXPECT_TRUE(Spawned().empty());
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_LE(log.Count("no EnemyAI"), 1) << "one line, not one per try";
}

// Area spawners over the ground: copies stand on it, and the living count holds at the limit.
TEST_F(SpawnerTest, AreaSpawnersKeepTheirCountOnTheGround) {
    GameObject* crate = Template("templates/PracticeBox.json");
    GameObject* raptor = Template("templates/Raptor.json");

    GameObject* a = GameObject::Create("Herd");
    a->transform()->setPosition({0, 20, 0});
    // The scale is the size of the area: 50 by 30 means copies up to 25 from the centre in x and
    // 15 in z, the bounds checked below.
    a->transform()->setLocalScale({50, 1, 30});
    auto* herd = a->AddComponent<EnemySpawnerKit>();
    herd->Objectman = {crate};
    // Lets this herd spawn without waiting for a player, as there is none in this test.
    herd->PlayerEnter = false;
    herd->MaxObject = 3;

    GameObject* b = GameObject::Create("Field");
    // Far enough along x that a copy's position tells which spawner made it: below 60 it is the
    // herd's, above it the field's.
    b->transform()->setPosition({100, 10, 0});
    auto* field = b->AddComponent<SpawnerKit>();
    field->Objectman = raptor;
    field->enemyCount = 2;  // counted by the "Enemy" tag its zones carry too
    field->radiun = 10;

    Frames(60 * 20);
    EXPECT_EQ(herd->ObjectsNumber, 3);
    int onGround = 0, total = 0;
    for (GameObject* go : world.RootObjects()) {
        if (go->name() != "PracticeBox" && go->name() != "Raptor") continue;
        ++total;
        const Vector3 p = go->transform()->position();
        EXPECT_EQ(go->name().find("(Clone)"), std::string::npos);
        if (p.x < 60) {
            EXPECT_NEAR(p.y, 0, 0.6f) << "placed on the ground below its point";
            EXPECT_LE(std::abs(p.x), 25.0f);
            EXPECT_LE(std::abs(p.z), 15.0f);
        } else {
            ++onGround;
            // The field stands at height 10, so twice that plus 101 gives 121.
            EXPECT_NEAR(p.y, 121.0f, 0.01f) << "no terrain: 101 above the candidate at twice the height";
        }
    }
    EXPECT_EQ(onGround, 2);
    // Three crates from the herd and two raptors from the field.
    EXPECT_EQ(total, 5);

    // A copy taken away is made again at once (the wait ran on while the area was full), and the list
    // keeps no dead entries.
    for (GameObject* go : world.RootObjects())
        if (go->name() == "PracticeBox") {
            Destroy(go);
            // Only one crate is taken, so a single replacement brings the count back to three.
            break;
        }
    // Three frames are far less than the herd's three-second wait, so only a wait that has already
    // run out can refill the area in time.
    Frames(3);
    EXPECT_EQ(herd->ObjectsNumber, 3);
    EXPECT_EQ(herd->spawnList.size(), 3u);
    for (const auto& r : herd->spawnList) EXPECT_TRUE(r);
}

TEST_F(SpawnerTest, HerdSpawnerWaitsForThePlayerWithinItsScale) {
    GameObject* crate = Template("templates/PracticeBox.json");
    GameObject* a = GameObject::Create("Herd");
    // Here the scale serves as the distance at which the player counts as near. The comparison is
    // strict: 50 is outside and 49 is inside.
    a->transform()->setLocalScale({50, 1, 50});
    auto* herd = a->AddComponent<EnemySpawnerKit>();
    herd->Objectman = {crate};
    DamageManagerKit* player = Player({50, 0, 0});
    Frames(60 * 5);
    EXPECT_FALSE(herd->OnActive);
    EXPECT_TRUE(herd->spawnList.empty()) << "50 away is not near";
    player->transform()->setPosition({49, 0, 0});
    // After the first copy the next ones come at about 3 and 6 s, and the run ends before a fourth
    // is due at 9 s.
    Frames(60 * 7);
    EXPECT_TRUE(herd->OnActive);
    // The first at once (its wait ran while the player was away), then one every 3 seconds.
    EXPECT_EQ(herd->spawnList.size(), 3u);
}

}  // namespace
