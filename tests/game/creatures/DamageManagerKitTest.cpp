// Damage from its three directions, the death sequence and the kill reports of each path.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/creatures/CreatureTestKit.h"

using namespace ls;
using ls::testing::CreatureTest;
using ls::testing::RecordingIndicator;

namespace {

// The singletons are in place before any creature is made, so kills, alarms and pop-ups all land
// in the recorders.
class DamageManagerTest : public CreatureTest {
protected:
    DamageManagerTest() { AddGameplay(); }

    // A health bar with its filler under a creature.
    void AddBar(DamageManagerKit* dm) {
        GameObject* bar = GameObject::Create("Bar", dm->transform());
        GameObject* filler = GameObject::Create("Filler", bar->transform());
        // The three scale values differ, so a test can tell that only x is changed by damage.
        filler->transform()->setLocalScale({1, 0.2f, 0.5f});
        // The bar starts hidden, so finding it active later proves that a hit showed it.
        bar->SetActive(false);
        dm->healthBar = bar;
        dm->healthBarFiller = filler;
    }
};

TEST_F(DamageManagerTest, BulletHitOnDeadObjectChangesNothing) {
    DamageManagerKit* dm = Creature("Raptor", "Enemy");
    Frames(1);
    // Health is set to zero directly, without a death, so the fields checked below still hold
    // their defaults.
    dm->hp = 0;
    GameObject* part = GameObject::Create("Leg");
    // Both bullet overloads, the direct hit and the zone hit with its suffix, answer true for a
    // dead target but leave before storing anything. That is why the suffix stays 0 although 1 was
    // passed.
    EXPECT_TRUE(dm->ApplyDamage(40, Vector3(0, 0, 9), part, 55.0f));
    EXPECT_TRUE(dm->ApplyDamage(40, Vector3(0, 0, 9), part, 55.0f, 1));
    EXPECT_EQ(dm->hp, 0);
    EXPECT_FALSE(dm->hitobject);
    EXPECT_EQ(dm->distancedamage, 0.0f);
    EXPECT_EQ(dm->hitvelocity, Vector3());
    EXPECT_EQ(dm->deadsuffix, 0);
}

TEST_F(DamageManagerTest, BulletHitsFlinchAndShrinkTheBarButAFatalOneLeavesIt) {
    DamageManagerKit* dm = Creature("Raptor", "Enemy");
    auto* ai = dm->gameObject()->AddComponent<EnemyAI>();
    AddBar(dm);
    Frames(1);
    GameObject* part = GameObject::Create("Head");

    // The result tells whether the target is dead: 100 - 70 leaves 30, so it is false here and the
    // filler's x becomes 30 / 100 = 0.3.
    EXPECT_FALSE(dm->ApplyDamage(70, Vector3(0, 0, 800), part, 42.0f));
    EXPECT_EQ(dm->hp, 30);
    EXPECT_TRUE(ai->flinching);
    EXPECT_TRUE(dm->healthBar->activeSelf());
    EXPECT_FLOAT_EQ(dm->healthBarFiller->transform()->localScale().x, 0.3f);
    EXPECT_FLOAT_EQ(dm->healthBarFiller->transform()->localScale().y, 0.2f);
    EXPECT_EQ(dm->hitobject.get(), part);
    EXPECT_EQ(dm->distancedamage, 42.0f);

    EXPECT_TRUE(dm->ApplyDamage(70, Vector3(0, 0, 800), part, 42.0f));
    // Health is not clamped at zero: 30 - 70 gives -40. The bar keeps its last living value of 0.3
    // instead of turning to a negative scale.
    EXPECT_EQ(dm->hp, -40);
    EXPECT_FLOAT_EQ(dm->healthBarFiller->transform()->localScale().x, 0.3f);
}

// Each path reports the kill to the controller once; the zone path also credits the score at the hit,
// so the creature is scored twice there and once through the bullet's direct hit.
TEST_F(DamageManagerTest, KillIsReportedOncePerDeathAndScoredPerPath) {
    struct Case {
        const char* name;
        bool zone;
        size_t scoreCredits;
    };
    for (const Case& c : {Case{"direct", false, 1}, Case{"zone", true, 2}}) {
        SCOPED_TRACE(c.name);
        // The recorders last for the whole test, so they are emptied before each case; otherwise
        // the second would count the first one's kill.
        scores->kills.clear();
        game->enemiesKilled.clear();
        DamageManagerKit* dm = Creature("Trex", "Enemy");
        // The creature is destroyed during the frames below, so the test watches it through a Ref,
        // which turns false, and does not use dm after that.
        Ref<GameObject> trex = dm->gameObject();
        Frames(1);
        GameObject* head = GameObject::Create("Head", trex->transform());
        if (c.zone)
            EXPECT_TRUE(dm->ApplyDamage(150, Vector3(0, 0, 3000), head, 120.0f, 1));
        else
            EXPECT_TRUE(dm->ApplyDamage(150, Vector3(0, 0, 800), head, 120.0f));
        Frames(1);
        EXPECT_FALSE(trex) << "destroyed in the frame of its death";
        // Further frames give a second, late report the chance to show up before the counts are
        // checked.
        Frames(3);
        ASSERT_EQ(game->enemiesKilled.size(), 1u);
        EXPECT_EQ(game->enemiesKilled[0], "Trex");
        ASSERT_EQ(scores->kills.size(), c.scoreCredits);
        for (const auto& k : scores->kills) {
            // 10 is the kill score of a creature that had no earlier scoring hits. The direct path
            // carries suffix 0, the zone path the suffix it was given.
            EXPECT_EQ(k.score, 10);
            EXPECT_EQ(k.distance, 120.0f);
            EXPECT_EQ(k.suffix, c.zone ? 1 : 0);
        }
    }
}

TEST_F(DamageManagerTest, ZoneHitSpawnsBloodAndSendsOnHitButNoFlinch) {
    DamageManagerKit* dm = Creature("Raptor", "Enemy");
    auto* ai = dm->gameObject()->AddComponent<EnemyAI>();
    GameObject* blood = GameObject::Create("Blood");
    // A turned template makes the rotation check meaningful: the copy must keep the template's own
    // rotation and not take one from the hit direction.
    blood->transform()->setRotation(Quaternion::Euler(0, 90, 0));
    dm->bloodPrefab = blood;
    dm->transform()->setPosition({3, 0, 7});
    Frames(1);
    EXPECT_FALSE(dm->ApplyDamage(20, Vector3(1, 0, 0), dm->gameObject(), 12.0f, 3));
    // The suffix is stored by any zone hit on a living target, not just by a fatal one.
    EXPECT_EQ(dm->deadsuffix, 3);
    EXPECT_EQ(dm->hp, 80);
    EXPECT_FALSE(ai->flinching);
    // The template is itself in the scene as "Blood", so the spawned copy is looked up by its
    // clone name.
    GameObject* copy = GameObject::Find("Blood(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(3, 0, 7));
    EXPECT_LT(Quaternion::Angle(copy->transform()->rotation(), blood->transform()->rotation()), 0.01f);
    EXPECT_TRUE(scores->kills.empty());
}

TEST_F(DamageManagerTest, CivilianDeathRaisesTheEventAtTheHitAndAgainThroughTheController) {
    DamageManagerKit* dm = Creature("Farmer", "civilian");
    Frames(1);
    LogCapture log;
    EXPECT_FALSE(dm->ApplyDamage(60, Vector3(), dm->gameObject(), 30.0f));
    EXPECT_EQ(civilianEvents, 0);
    EXPECT_TRUE(dm->ApplyDamage(60, Vector3(), dm->gameObject(), 30.0f));
    // The first event comes inside the damage call, before any frame has run. The second follows
    // in the next frames, when the death reaches the controller, whose own count still goes up
    // only once.
    EXPECT_EQ(civilianEvents, 1);
    EXPECT_EQ(log.Count("You KIlled Civilain"), 1);
    Frames(2);
    EXPECT_EQ(game->civiliansKilled, 1);
    EXPECT_EQ(civilianEvents, 2);
    EXPECT_EQ(game->failMessage, "Civilian has been killed");
    EXPECT_TRUE(scores->kills.empty()) << "a civilian is never scored";
}

TEST_F(DamageManagerTest, PlainDamageOnACivilianRaisesTheAlarm) {
    DamageManagerKit* dm = Creature("Farmer", "civilian");
    Frames(1);
    // The overload with only an amount is the one that raises the alarm here, and a wound is
    // enough: the farmer still has 70 left.
    dm->ApplyDamage(30);
    EXPECT_EQ(dm->hp, 70);
    ASSERT_EQ(game->alarms.size(), 1u);
    EXPECT_EQ(game->alarms[0], "Civilian in Danger. Help !!!");
}

TEST_F(DamageManagerTest, PlayerKilledByACreature) {
    GameObject* panel = GameObject::Create("cfPanel");
    game->cfPanel = panel;
    DamageManagerKit* dm = Creature("Player", "Player", 100);
    dm->IsPlayer = true;
    GameObject* ragdoll = GameObject::Create("PlayerRagdoll");
    // The ragdoll is an inactive template, and the body that appears later is a clone of it.
    ragdoll->SetActive(false);
    dm->deadbody = {ragdoll};
    dm->healthBar = GameObject::Create("PlayerBar");
    dm->healthBarFiller = GameObject::Create("PlayerBarFill", dm->healthBar->transform());
    // With an Image on the filler the damage shows in fillAmount, not in the scale: 40 of 100 left
    // gives 0.4.
    auto* fill = dm->healthBarFiller->AddComponent<Image>();
    Frames(1);

    dm->ApplyDamage(60);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.4f);
    dm->ApplyDamage(60);
    EXPECT_EQ(dm->hp, -20);
    // Death has two stages. One frame later the controls are hidden and the message is set, but
    // the body has not been swapped yet, which the next two checks pin down.
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(game->failMessage, "You are dead ! Try again ?");
    EXPECT_FALSE(game->playerDeadBody);
    EXPECT_TRUE(dm->gameObject()->activeSelf());

    Frames(55);  // 1.1 s
    ASSERT_TRUE(game->playerDeadBody);
    EXPECT_EQ(game->playerDeadBody->name(), "PlayerRagdoll(Clone)");
    // The player object is switched off, not destroyed as a creature is, so dm can still be used
    // below.
    EXPECT_FALSE(dm->gameObject()->activeSelf());
    EXPECT_TRUE(scores->kills.empty());
    // Unlike the bullet overloads, this one does not stop at a dead target, so health goes from
    // -20 to -30.
    dm->ApplyDamage(10);
    EXPECT_EQ(dm->hp, -30) << "plain damage keeps falling on a dead player";
}

TEST_F(DamageManagerTest, ShotRaisesTheKillScoreForGood) {
    DamageManagerKit* dm = Creature("Raptor", "Enemy");
    Frames(1);
    // Each scoring hit adds to the creature's kill score, starting at 10: 10 + 3 = 13, then 13 +
    // 10 = 23. The pop-up and the score keeper receive the running total, not the points of the
    // single hit.
    dm->Shot("Leg", 3);
    dm->Shot("Head", 10);
    EXPECT_EQ(dm->GiveScore, 23);
    ASSERT_EQ(game->popUps.size(), 2u);
    EXPECT_EQ(game->popUps[0], std::make_pair(13, std::string("Leg")));
    EXPECT_EQ(game->popUps[1], std::make_pair(23, std::string("Head")));
    EXPECT_EQ(scores->added, (std::vector<int>{13, 23}));
    dm->ApplyDamage(500, Vector3(), dm->gameObject(), 80.0f);
    Frames(1);
    ASSERT_EQ(scores->kills.size(), 1u);
    // The kill is credited with the raised score, so earlier hits count again at the death.
    EXPECT_EQ(scores->kills[0].score, 23);
}

TEST(HitDirection, BandsAreExactAndLopsided) {
    // The pairs sit on both sides of each edge. Code 1 starts at 140 in either direction, edge
    // included. Code 4 lies strictly between 40 and 120 and code 3 strictly between -120 and -60,
    // so the two sides do not mirror each other: 50 gives 4 but -50 gives 2. Everything else is 2.
    const std::pair<float, int> cases[] = {{0, 2},    {180, 1},  {-180, 1}, {50, 4},   {-50, 2},
                                           {41, 4},   {40, 2},   {119, 4},  {120, 2},  {139, 2},
                                           {140, 1},  {-61, 3},  {-60, 2},  {-119, 3}, {-120, 2},
                                           {-139, 2}, {-140, 1}, {150, 1},  {-90, 3},  {90, 4}};
    for (auto [angle, code] : cases) EXPECT_EQ(HitDirectionCode(angle), code) << angle;
}

// No controller, pool, events hub or score keeper, no bar filler, no ragdoll templates.
class BareDamageManagerTest : public CreatureTest {};

TEST_F(BareDamageManagerTest, NothingBreaksWithoutTheSceneSingletons) {
    DamageManagerKit* dm = Creature("Lonely", "Enemy");
    Ref<GameObject> go = dm->gameObject();
    GameObject* bar = GameObject::Create("Bar", go->transform());
    // The bar is set without a filler, so a hit that updates the bar must cope with the missing
    // half.
    dm->healthBar = bar;
    Frames(1);
    LogCapture log;
    // All three damage overloads run in turn: 100 falls to 90 by plain damage, to 80 by the zone
    // hit, and below zero by the direct hit, which then takes the death path without a controller
    // to report to.
    dm->ApplyDamage(10);
    EXPECT_FALSE(dm->ApplyDamage(10, Vector3(), go, 5.0f, 0));
    EXPECT_TRUE(dm->ApplyDamage(200, Vector3(), go, 5.0f));
    Frames(1);
    EXPECT_FALSE(go) << "no ragdoll templates: just removed";
    // Missing singletons must also be passed over quietly: a single logged line fails the test.
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
