// The water attacker: wandering and swerving, the straight chase, the leap and its removal, its receiver.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/creatures/CreatureTestKit.h"
#include "game/creatures/SharkAI.h"
#include "game/creatures/SharkHitBody.h"
#include "game/weapons/Bullet.h"

using namespace ls;
using ls::testing::CreatureTest;

namespace {

// Brings an angle into -180 up to but not including 180, for inputs of -540 or more. For example
// 350 becomes 890, leaves 170 after the division by 360, and ends as -10. Exactly 180 comes out as
// -180, so a half turn has to be compared by its absolute value.
float Wrap180(float a) {
    a = std::fmod(a + 540.0f, 360.0f) - 180.0f;
    return a;
}

// The tests here drive the shark through whole frames of 0.02 s and read its public fields
// afterwards. Only the receiver test calls its subject directly.
class SharkAITest : public CreatureTest {
protected:
    // The leap test reads game->alarms and game->enemiesKilled, so the gameplay object must exist
    // before a shark is made. The tests that clear the world between cases spare it by its name,
    // GamePlay.
    SharkAITest() { AddGameplay(); }

    // A water creature at the origin facing +z, with a head zone collider ahead of its centre.
    SharkAI* Shark(bool attacker, Vector3 at = {}) {
        DamageManagerKit* dm = Creature("Mosasaur", "Enemy");
        GameObject* go = dm->gameObject();
        go->setLayer(4);
        go->transform()->setPosition(at);
        // No floor or water is built here, so with gravity on the creature would sink away from
        // the height its targets stand at.
        go->AddComponent<Rigidbody>()->useGravity = false;
        go->AddComponent<BoxCollider>()->size = {1, 1, 2};
        GameObject* head = GameObject::Create("Head", go->transform());
        head->setTag("Enemy");
        // The body box ends at z = 1 and the head box spans 1.2 to 2.4, so a ray cast forward from
        // the centre meets the shark's own head first.
        head->transform()->setLocalPosition({0, 0, 1.8f});
        head->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 1.2f};
        auto* ai = go->AddComponent<SharkAI>();
        // The fields are set right after the component is added and before a frame runs, so the
        // first update already sees them.
        ai->attacker = attacker;
        return ai;
    }
    // Any tag other than "Player" gives a creature named Swimmer. The default of 100 hp does not
    // outlast a leap's 1000-point hit, so a test that counts hits must pass more.
    DamageManagerKit* Target(const std::string& tag, Vector3 at, int hp = 100) {
        DamageManagerKit* dm = Creature(tag == "Player" ? "Player" : "Swimmer", tag, hp);
        dm->transform()->setPosition(at);
        dm->gameObject()->AddComponent<CapsuleCollider>();
        return dm;
    }
};

// The forward ray used to find its own head and turn away from nothing.
TEST_F(SharkAITest, WandererTurnsFromAWallButNotFromThePlayerOrItsOwnBody) {
    struct Case {
        const char* name;
        const char* ahead;  // what stands 5 units ahead
        bool turns;
    };
    for (const Case& c :
         {Case{"wall", "scene", true}, Case{"player", "Player", false}, Case{"open water", "", false}}) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, apart from the gameplay object. The frame that
        // follows lets the destruction finish, so an old wall cannot stand in front of the new
        // shark.
        for (GameObject* go : world.RootObjects())
            if (go->name() != "GamePlay") Destroy(go);
        Frames(1);
        SharkAI* ai = Shark(false);
        // A pitch of 10 rather than 0 lets the test tell a kept pitch from one reset to level.
        ai->transform()->setRotation(Quaternion::Euler(10, 0, 0));
        if (*c.ahead) {
            GameObject* thing = GameObject::Create("Thing");
            thing->setTag(c.ahead);
            // Placed along the pitched forward direction, not along world z, so the thing is
            // centred on the shark's line of sight. Its near face is 4.5 units away.
            thing->transform()->setPosition(ai->transform()->position() + ai->transform()->forward() * 5);
            thing->AddComponent<BoxCollider>()->size = {4, 4, 1};
        }
        // One frame is enough for the look ahead and is far short of the six-second wander turn,
        // which would otherwise blur the result.
        Frames(1);
        const Vector3 e = ai->rot.eulerAngles();
        if (c.turns) {
            // The absolute value is needed because Wrap180 gives -180 for exactly 180 but +179.99
            // for a yaw just below it.
            EXPECT_NEAR(std::fabs(Wrap180(e.y)), 180.0f, 0.01f) << "absolute yaw 180";
            EXPECT_NEAR(Wrap180(e.x), 10.0f, 0.5f) << "its pitch kept";
        } else {
            EXPECT_NEAR(Wrap180(e.y), 0.0f, 0.01f);
        }
    }
}

TEST_F(SharkAITest, WanderTurnsComeEverySixSecondsWithWholeDegrees) {
    SharkAI* ai = Shark(false);
    Quaternion last = ai->transform()->rotation();
    std::vector<float> turnTimes;
    // 950 frames are 19 s, which leaves room for turns at 6, 12 and 18 s.
    for (int f = 0; f < 950; ++f) {
        Frames(1);
        // A turn is noticed as a change of ai->rot, the rotation aimed for, so it is timed at the
        // frame it is chosen. The threshold keeps rounding noise from counting as a turn.
        if (Quaternion::Angle(ai->rot, last) > 0.01f) {
            last = ai->rot;
            turnTimes.push_back(Time::time);
            const Vector3 e = ai->rot.eulerAngles();
            const float pitch = Wrap180(e.x), yaw = Wrap180(e.y);
            // The small tolerance covers the trip from whole degrees to a quaternion and back.
            EXPECT_NEAR(pitch, std::round(pitch), 0.02f);
            EXPECT_NEAR(yaw, std::round(yaw), 0.02f);
            // Whole pitches run from -45 to 44. The upper end is one short of 45, and the extra
            // 0.02 is again for rounding.
            EXPECT_GE(pitch, -45.02f);
            EXPECT_LE(pitch, 44.02f);
        }
    }
    // Must stop the test here, since the next lines index the first two entries.
    ASSERT_GE(turnTimes.size(), 2u);
    EXPECT_NEAR(turnTimes[0], 6.0f, 0.05f);
    EXPECT_NEAR(turnTimes[1] - turnTimes[0], 6.0f, 0.05f);
}

TEST_F(SharkAITest, LeapAtFifteenPitchesUpLevelsDivesHitsInRangeAndIsGoneAtFourPointSeven) {
    // A million hp lets the player outlive repeated hits of 1000, so they can be counted one by
    // one.
    DamageManagerKit* player = Target("Player", {0, 0, 15}, 1000000);
    SharkAI* ai = Shark(true);
    ai->jumpAttack = true;
    // The reference turns false once the shark is destroyed, while the plain ai pointer would
    // dangle. The loop below therefore asks the reference before it touches ai.
    Ref<GameObject> shark = ai->gameObject();
    // Waits at most 100 frames, or 2 s, and stops on the frame allowJump drops, so start below
    // lies within a frame of the leap's beginning.
    ASSERT_TRUE([&] {
        for (int f = 0; f < 100 && ai->allowJump; ++f) Frames(1);
        return !ai->allowJump;
    }()) << "the leap never started";
    EXPECT_FALSE(game->alarms.empty());
    const float start = Time::time;
    EXPECT_EQ(ai->runSpeed, 20.0f);
    EXPECT_EQ(ai->x, -30.0f);
    int lastHp = player->hp, hits = 0;
    std::vector<std::pair<float, float>> pitchAt;  // (time since the start, x)
    // The six-second limit makes a shark that is never removed fail the test instead of hanging
    // it.
    while (shark && Time::time - start < 6) {
        Frames(1);
        // The shark may have gone during the frame just run, and reading ai->x after that would
        // touch a destroyed component.
        if (!shark) break;
        pitchAt.emplace_back(Time::time - start, ai->x);
        if (player->hp != lastHp) {
            // The drop is measured over one frame, so two hits landing in the same frame would
            // show as 2000 and fail.
            EXPECT_EQ(lastHp - player->hp, 1000);
            ++hits;
            lastHp = player->hp;
        }
    }
    EXPECT_FALSE(shark);
    EXPECT_NEAR(Time::time - start, 4.7f, 0.05f);
    EXPECT_GT(hits, 0);
    // The phases change at about 0.5 and 0.7 s. The gaps of 0.02 s on either side leave out the
    // frame in which a change may fall. Negative x is nose up, so the run is climb, slight dip,
    // dive.
    for (auto [t, x] : pitchAt) {
        if (t < 0.48f) EXPECT_EQ(x, -30.0f) << t;
        if (t > 0.52f && t < 0.68f) EXPECT_EQ(x, 10.0f) << t;
        if (t > 0.72f) EXPECT_EQ(x, 30.0f) << t;
    }
    EXPECT_TRUE(game->enemiesKilled.empty()) << "removed without a kill report";
}

TEST_F(SharkAITest, NoLeapWithoutTheAlarm) {
    struct Case {
        const char* name;
        bool alarmPlayer, ignorePlayer;
        const char* targetTag;
    };
    for (const Case& c :
         {Case{"alarm off", false, false, "Player"}, Case{"ignores the player", true, true, "civilian"}}) {
        SCOPED_TRACE(c.name);
        for (GameObject* go : world.RootObjects())
            if (go->name() != "GamePlay") Destroy(go);
        Frames(1);
        // The quarry stands at the same 15 units that set off the leap in the test above, so
        // distance cannot explain its absence.
        DamageManagerKit* quarry = Target(c.targetTag, {0, 0, 15});
        SharkAI* ai = Shark(true);
        ai->jumpAttack = true;
        ai->alarmPlayer = c.alarmPlayer;
        ai->ignorePlayer = c.ignorePlayer;
        // Three seconds, longer than the two the leap test allows for a leap to begin.
        Frames(150);
        // Shows that the shark did pick its quarry, so the missing leap is not just a missing
        // target. The field named player holds a civilian as well.
        EXPECT_EQ(ai->player.get(), quarry->gameObject());
        EXPECT_FALSE(ai->jumpInProcess);
        EXPECT_TRUE(ai->allowJump);
    }
}

TEST_F(SharkAITest, ReceiverDealsMultipliedDamageWithTheShotsDistance) {
    DamageManagerKit* dm = Creature("Mosasaur", "Enemy", 300);
    auto* zone = dm->gameObject()->AddComponent<SharkHitBody>();
    zone->DamageMult = 2.5f;
    // The zone finds its damage manager during this frame, and OnHit needs it.
    Frames(1);
    ASSERT_EQ(zone->damageManage.get(), dm);
    GameObject* b = GameObject::Create("Bullet");
    auto* bullet = b->AddComponent<Bullet>();
    bullet->Damage = 40;
    bullet->pointShoot = {0, 2, 0};
    RaycastHit hit;
    hit.point = {0, 2, 80};
    zone->OnHit(hit, bullet);
    // 40 times 2.5 is 100, taken from 300.
    EXPECT_EQ(dm->hp, 200);
    // The distance runs from the bullet's pointShoot to the hit point: from z = 0 to z = 80 at
    // equal height.
    EXPECT_FLOAT_EQ(dm->distancedamage, 80.0f);
    EXPECT_EQ(dm->hitobject.get(), dm->gameObject());
}

}  // namespace
