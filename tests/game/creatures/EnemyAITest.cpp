// The ground creature on a real navigation mesh: the chase and the bite, the flinch that finds a target,
// the runner's flight, the freeze that wakes it as it was, the one-way patrol, the slow-motion bite.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "game/creatures/AITestKit.h"

using namespace ls;
using ls::testing::AITest;

namespace {

// Runs a ground creature through whole behaviours on a floor and judges it by its state: target,
// movement value, position and the damage it does. The constructor lays the floor before a test
// makes a creature to walk on it. A test then places its actors, lets frames pass at 50 a second
// and reads the creature again. Where the test is not about searching, it hands the target over
// with SetTarget, so the result does not hang on when the next search falls due.
class EnemyAITest : public AITest {
protected:
    EnemyAITest() { Floor(); }
    float Gap(const EnemyAI* ai, const DamageManagerKit* player) {
        return Vector3::Distance(ai->transform()->position(), player->transform()->position());
    }
};

// Defaults: detect 20, bite range 10, a bite of 10 every 2 seconds; the alarm while 10 to 40 away.
TEST_F(EnemyAITest, ChasesFromFifteenRaisingTheAlarmThenBitesEveryTwoSeconds) {
    // 15 lies between the bite range of 10 and the detect range of 20, so the creature must first
    // find the player and then close more than 5 units before it can bite. It is also inside the
    // alarm's 10 to 40.
    DamageManagerKit* player = Player({0, 0, 15});
    EnemyAI* ai = Dino("Raptor", {0, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return ai->player.get() != nullptr; }, 1.5f))
        << "the search runs once a second";
    EXPECT_EQ(ai->player.get(), player->gameObject());
    Frames(1);
    EXPECT_EQ(Movement(ai), 2.0f);
    EXPECT_FALSE(game->alarms.empty());
    EXPECT_EQ(game->alarms[0], "");

    std::vector<float> bites;
    int hp = player->hp;
    // The condition doubles as the recorder: it looks at the health while the frames pass and
    // notes the time of each loss. The result of RunUntil is not used, because the count of bites
    // asserted below tells whether the 12 seconds were enough.
    RunUntil(
        [&] {
            if (player->hp != hp) {
                EXPECT_EQ(hp - player->hp, 10);
                hp = player->hp;
                bites.push_back(Time::time);
            }
            return bites.size() == 3;
        },
        12);
    ASSERT_EQ(bites.size(), 3u);
    EXPECT_LT(Gap(ai, player), 10.0f);
    EXPECT_NEAR(bites[1] - bites[0], 2.0f, 0.05f);
    EXPECT_NEAR(bites[2] - bites[1], 2.0f, 0.05f);
}

TEST_F(EnemyAITest, HitFromFiveHundredFlinchesForASecondAndFindsATargetInTheSameCall) {
    DamageManagerKit* player = Player({0, 0, 500});
    EnemyAI* ai = Dino("Raptor", {0, 0, 0});
    // The player stands at 500, far outside the default range of 20, so there must be no target
    // before the hit.
    Frames(1);
    ASSERT_FALSE(ai->player);
    auto* dm = ai->GetComponent<DamageManagerKit>();
    EXPECT_FALSE(dm->ApplyDamage(10, Vector3(0, 0, 3000), ai->gameObject(), 500));
    EXPECT_TRUE(ai->flinching);
    EXPECT_EQ(Movement(ai), 3.0f);
    // The range grows from 20 to 1020 and so covers the player at 500. No frame runs between the
    // hit and these checks, so the target must have been found inside ApplyDamage itself.
    EXPECT_EQ(ai->detectRange, 1020.0f);
    EXPECT_EQ(ai->player.get(), player->gameObject());
    // 45 frames are 0.9 s and 10 more make 1.1 s, so the two checks stand on either side of the
    // flinch's one second.
    Frames(45);
    EXPECT_TRUE(ai->flinching);
    Frames(10);
    EXPECT_FALSE(ai->flinching);
}

// Its stopping distance was the bite range, so it used to halt 10 short of a point it must reach within 3.
TEST_F(EnemyAITest, RunnerReachesItsFleePointAndStands) {
    DamageManagerKit* player = Player({0, 0, 12});
    GameObject* flee = GameObject::Create("Flee");
    flee->transform()->setPosition({60, 0, -20});
    EnemyAI* ai = Dino("Stego", {0, 0, 0}, [&](EnemyAI& a) {
        a.attacker = false;
        a.fleePoint = flee->transform();
    });
    Frames(1);
    ai->SetTarget(player->gameObject());
    // The cleared runner flag ends the wait, and the distance below proves that it was cleared by
    // arriving. The way is about 63 units, so 20 s call for some 3 units a second.
    ASSERT_TRUE(RunUntil([&] { return !ai->runner; }, 20)) << "never arrived";
    EXPECT_LT(Vector3::Distance(ai->transform()->position(), flee->transform()->position()), 3.0f);
    EXPECT_EQ(Movement(ai), 0.0f);
    EXPECT_TRUE(ai->agent->isStopped);
    EXPECT_EQ(player->hp, 100) << "a runner never bites";
}

TEST_F(EnemyAITest, FrozenCreatureStandsStillAndWakesInTheStateItHad) {
    // At 60 away, with the range raised to 100, the creature finds the player within the 1.2 s
    // below and still has a long chase left after it wakes.
    DamageManagerKit* player = Player({0, 0, 60});
    EnemyAI* ai = Dino("Raptor", {0, 0, 0}, [](EnemyAI& a) { a.detectRange = 100; });
    Frames(60);
    ASSERT_EQ(ai->player.get(), player->gameObject());
    ai->animator->setEnabled(false);  // switched off by someone else before the freeze
    ai->Freeze();
    const Vector3 at = ai->transform()->position();
    Frames(100);
    EXPECT_LT(Vector3::Distance(ai->transform()->position(), at), 0.3f) << "only the brake's last slide";
    const Vector3 held = ai->transform()->position();
    // The slide has had 2 s to die out, so from here the position must be exactly equal, not just
    // near.
    Frames(50);
    EXPECT_EQ(ai->transform()->position(), held);

    ai->UnFreeze();
    EXPECT_TRUE(ai->enabled());
    EXPECT_TRUE(ai->GetComponent<Rigidbody>()->isKinematic)
        << "the template's kinematic body stays kinematic";
    EXPECT_FALSE(ai->animator->enabled()) << "what was off before the freeze stays off";
    EXPECT_FALSE(ai->agent->isStopped);
    ai->UnFreeze();  // a second wake changes nothing
    Frames(100);
    EXPECT_GT(Vector3::Distance(ai->transform()->position(), held), 5.0f) << "the chase goes on";
}

// Four waypoints without loop: 0, 1, 2, 3, then it stands; a later target sets the stopped agent going.
TEST_F(EnemyAITest, OneWayPatrolEndsStillAndATargetSetsItMovingAgain) {
    GameObject* path = GameObject::Create("Path");
    const Vector3 points[] = {{20, 0, 0}, {20, 0, 20}, {0, 0, 20}, {-20, 0, 20}};
    for (const Vector3& p : points) GameObject::Create("P", path->transform())->transform()->setPosition(p);
    EnemyAI* ai = Dino("Trike", {0, 0, 0}, [&](EnemyAI& a) {
        a.wayPoint = path->transform();
        a.wayPointLoop = false;
    });
    std::vector<int> order;
    RunUntil(
        [&] {
            // Only a change of the counter is stored, however many frames a leg takes. It runs one
            // ahead of the index of the point, hence 1 to 4 for points 0 to 3.
            if (order.empty() || order.back() != ai->wayPointCount) order.push_back(ai->wayPointCount);
            return !ai->wayPoint;
        },
        60);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(ai->wayPointTarget);
    EXPECT_EQ(Movement(ai), 0.0f);
    EXPECT_LT(Vector3::Distance(ai->transform()->position(), points[3]), 4.5f);

    // The player is 70 from the last waypoint, beyond the default range, so the target has to be
    // set by hand. It also leaves room to chase for 3 s.
    DamageManagerKit* player = Player({-20, 0, 90});
    ai->SetTarget(player->gameObject());
    const Vector3 at = ai->transform()->position();
    Frames(150);
    EXPECT_GT(Vector3::Distance(ai->transform()->position(), at), 10.0f) << "chasing on the spot";
}

TEST_F(EnemyAITest, SlowMotionCreatureBitesOnlyThroughTheScriptedCall) {
    DamageManagerKit* player = Player({0, 0, 5});
    EnemyAI* ai = Dino("Trex", {0, 0, 0}, [](EnemyAI& a) { a.slowmotion = true; });
    // The player at 5 is well inside the bite range, so in these 3 s the bite is played but must
    // cost no health.
    Frames(150);
    EXPECT_FALSE(ai->canattack) << "played its one bite";
    EXPECT_EQ(player->hp, 100);
    ai->AttackAfterSlowMotion();
    EXPECT_EQ(player->hp, 90);
}

TEST_F(EnemyAITest, SearchTakesTheFirstPlayerCivilianOrVehicleAndIgnoresThePlayerWhenTold) {
    Player({0, 0, 8});
    DamageManagerKit* villager = Creature("Villager", "civilian");
    villager->transform()->setPosition({5, 0, 0});
    villager->gameObject()->AddComponent<BoxCollider>();
    EnemyAI* ai = Dino("Raptor", {0, 0, 0}, [](EnemyAI& a) { a.ignorePlayer = true; });
    Frames(1);
    // Called directly, so the test need not wait for the search that comes once a second.
    ai->SearchForPlayer();
    EXPECT_EQ(ai->player.get(), villager->gameObject());
    ai->Alert(game->player.get());
    EXPECT_EQ(ai->player.get(), villager->gameObject()) << "an alert does not turn it on an ignored player";
}

}  // namespace
