// Zone rules act once per creature whatever number of its colliders enter; the brake, the interaction,
// the practice target, the mine and the level-failed zone.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/creatures/CivilianAI.h"
#include "game/creatures/CreatureTestKit.h"
#include "game/creatures/DummyTargetKit.h"
#include "game/creatures/EnemyFled.h"
#include "game/creatures/JeepStopper.h"
#include "game/creatures/MineControllerKit.h"
#include "game/creatures/Rotation.h"
#include "game/creatures/TriggerEvent.h"
#include "game/creatures/levelfailedKit.h"
#include "game/gameplay/GameComplete.h"
#include "game/menus/ModesSelection.h"
#include "game/state/GlobalKit.h"
#include "support/ResultHandOver.h"

using namespace ls;
using ls::testing::CreatureTest;

namespace {

// Moves creatures into the trigger zones of props and checks that each prop acts once per
// creature. Most tests take the same path: Zone builds the prop, ThreeZoneCreature makes a body of
// three colliders well away from it, one frame runs, and Walk puts the body inside. As three
// colliders enter on one visit, a rule that counted colliders would act three times. The time
// scale and the game-over flag are global and outlive a test, so the destructor puts them back.
class PropsTest : public CreatureTest {
protected:
    PropsTest() { AddGameplay(); }
    ~PropsTest() override {
        Time::SetTimeScale(1);
        GlobalKit::isGameOver = false;
    }

    // A trigger zone at `at`, 4 units on a side.
    template <class T>
    T* Zone(Vector3 at) {
        GameObject* z = GameObject::Create("Zone");
        z->transform()->setPosition(at);
        auto* box = z->AddComponent<BoxCollider>();
        // The box reaches 2 units from its centre each way, so a creature waiting 10 or more units
        // off is clear of it.
        box->size = {4, 4, 4};
        box->isTrigger = true;
        return z->AddComponent<T>();
    }
    // A creature whose kinematic body carries three zone colliders, standing at `at`.
    DamageManagerKit* ThreeZoneCreature(const std::string& name, const std::string& tag, Vector3 at) {
        DamageManagerKit* dm = Creature(name, tag);
        GameObject* go = dm->gameObject();
        go->transform()->setPosition(at);
        auto* rb = go->AddComponent<Rigidbody>();
        // There is no floor in these tests, so the body must not fall; it moves only when a test
        // sets its position.
        rb->isKinematic = true;
        rb->useGravity = false;
        // Boxes of 0.5 at steps of 0.6 leave gaps of 0.1 and span 1.7 in all, so the three stay
        // separate colliders and yet fit into a zone together.
        for (float z : {-0.6f, 0.0f, 0.6f}) {
            GameObject* part = GameObject::Create("Zone", go->transform());
            // Each part carries the creature's tag as well, so a rule finds the same tag on the
            // collider's object as on the body.
            part->setTag(tag);
            part->transform()->setLocalPosition({0, 0, z});
            part->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        }
        return dm;
    }
    // The creature jumps to the point without crossing the space between, and the three frames
    // give the physics time to report what it now touches.
    void Walk(GameObject* go, Vector3 to) {
        go->transform()->setPosition(to);
        Frames(3);
    }
};

TEST_F(PropsTest, EscapeZoneCountsEachCreatureOnceAndTheThirdEndsThePlay) {
    auto* zone = Zone<EnemyFled>({0, 0, 0});
    zone->failCount = 3;
    // The reference turns false once its object is destroyed, which is how the test sees the zone
    // remove itself.
    Ref<GameObject> zoneObj = zone->gameObject();
    for (int i = 0; i < 3; ++i) {
        DamageManagerKit* dm = ThreeZoneCreature("Raptor", "Enemy", {20.0f + 5 * i, 0, 0});
        Frames(1);
        Walk(dm->gameObject(), {0, 0, 0});
        EXPECT_EQ(game->gameovers, i == 2 ? 1 : 0) << "creature " << i;
        // The third creature destroys the zone, so its counter may be read only after the first
        // two, at 2 and then 1.
        if (i < 2) {
            EXPECT_EQ(zone->failCount, 2 - i);
        }
    }
    EXPECT_EQ(game->failMessage, "Target Escaped");
    EXPECT_FALSE(zoneObj);
}

TEST_F(PropsTest, EscapeZoneWithoutGameOverCountsOnAndARemovedCreatureCountsAsEscapedOutsideHunter) {
    auto* counter = Zone<EnemyFled>({0, 0, 0});
    // With the game over switched off the count runs past zero: two creatures take it from 1 to 0
    // and then to -1.
    counter->failCount = 1;
    counter->gameOver = false;
    auto* remover = Zone<EnemyFled>({50, 0, 0});
    remover->gameOver = false;
    remover->destroyOtherObject = true;
    for (float x : {10.0f, 15.0f}) {
        DamageManagerKit* dm = ThreeZoneCreature("Raptor", "Enemy", {x, 0, 0});
        Frames(1);
        Walk(dm->gameObject(), {0, 0, 0});
    }
    EXPECT_EQ(counter->failCount, -1);
    EXPECT_EQ(game->gameovers, 0);

    Ref<GameObject> runaway = ThreeZoneCreature("Trike", "Enemy", {70, 0, 0})->gameObject();
    Frames(1);
    Walk(runaway.get(), {50, 0, 0});
    EXPECT_FALSE(runaway) << "the whole creature, not one zone collider";
    EXPECT_EQ(game->gameovers, 1) << "a target removed unreported fails the play as escaped";
    EXPECT_EQ(game->failMessage, "Target Escaped");

    // A Hunter herd's spawner makes another on the point a fled animal held: it leaves, the play goes on.
    auto* modes = GameObject::Create("Modes")->AddComponent<ModesSelection>();
    // The instance is global, so it is reset at the end; otherwise a later test would run in
    // Hunter mode.
    ModesSelection::instance = modes;
    modes->modeType = ModeType::Hunter;
    Ref<GameObject> herd = ThreeZoneCreature("Stegosaurus", "Enemy", {70, 0, 0})->gameObject();
    Frames(1);
    Walk(herd.get(), {50, 0, 0});
    EXPECT_FALSE(herd);
    // Still the 1 from the runaway above; the herd animal has added nothing.
    EXPECT_EQ(game->gameovers, 1);
    ModesSelection::instance.reset();
}

TEST_F(PropsTest, BrakeTakesTheVehicleDownByTenEveryHalfSecondAndNeverBelowZero) {
    struct Case {
        float speed;
        std::vector<float> steps;  // speed after each half second
        float stopsAt;             // when the mover is switched off
    };
    // From 40 the speed reaches 0 after 2 s, and the next half-second step, at 2.5 s, switches the
    // mover off. From 15 it goes to 5, then to 0 instead of -5, and the mover is off at 1.5 s.
    for (const Case& c : {Case{40, {30, 20, 10, 0}, 2.5f}, Case{15, {5, 0}, 1.5f}}) {
        SCOPED_TRACE(c.speed);
        // Both cases share one world, so the first one's zone, tyre and jeep must go before the
        // second starts. The fixture's gameplay object stays.
        for (GameObject* go : world.RootObjects())
            if (go->name() != "GamePlay") Destroy(go);
        Frames(1);
        auto* stopper = Zone<JeepStopper>({0, 0, 0});
        Ref<GameObject> stopperObj = stopper->gameObject();
        GameObject* tyre = GameObject::Create("Tyre");
        auto* spin = tyre->AddComponent<Rotation>();
        // The shorter case has just three steps before the mover is off, exactly enough to bring
        // 2.5 down to 0.
        spin->Speed = {2.5f, 0, 0};
        stopper->tyres = {tyre};
        DamageManagerKit* jeep = ThreeZoneCreature("Jeep", "civilian", {30, 0, 0});
        auto* mover = jeep->gameObject()->AddComponent<CivilianAI>();
        mover->speed = c.speed;
        Frames(1);
        jeep->transform()->setPosition({0, 0, 0});
        Frames(1);
        const float entered = Time::time;
        std::vector<float> seen;
        // -1 means that the mover has not been seen off yet, so only the first such moment is
        // kept.
        float off = -1;
        // Four seconds reach well past the latest stop at 2.5 s, so a step too many would show up
        // in the list.
        while (Time::time - entered < 4) {
            const float before = mover->speed;
            Frames(1);
            if (mover->speed != before) seen.push_back(mover->speed);
            if (off < 0 && !mover->enabled()) off = Time::time - entered;
        }
        EXPECT_EQ(seen, c.steps);
        EXPECT_NEAR(off, c.stopsAt, 0.05f);
        EXPECT_FALSE(stopperObj);
        EXPECT_EQ(spin->Speed.x, 0.0f) << "2.5, 1.5, 0.5, then 0 rather than -0.5";
    }
}

TEST_F(PropsTest, ZoneFiresOnlyForItsAllowedTagsAndOnceForAManyColliderCreature) {
    auto* zone = Zone<TriggerEvent>({0, 0, 0});
    zone->allowTriggers = {"Player"};
    int fired = 0;
    zone->events.AddListener([&] { ++fired; });
    GameObject* door = GameObject::Create("Door");
    door->SetActive(false);
    zone->enableObjects = {door};
    Ref<GameObject> zoneObj = zone->gameObject();

    DamageManagerKit* raptor = ThreeZoneCreature("Raptor", "Enemy", {20, 0, 0});
    Frames(1);
    Walk(raptor->gameObject(), {0, 0, 0});
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(zoneObj);

    DamageManagerKit* player = ThreeZoneCreature("Player", "Player", {-20, 0, 0});
    Frames(1);
    Walk(player->gameObject(), {0, 0, 0});
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(door->activeSelf());
    EXPECT_FALSE(zoneObj);

    // No allowed tags are set here, and the raptor that the first zone turned away does set this
    // one off. The objective is reported under the name of the zone's object.
    auto* objective = Zone<TriggerEvent>({40, 0, 0});
    objective->triggerAction = TriggerEvent::TriggerAction::Action;
    Frames(1);
    Walk(raptor->gameObject(), {40, 0, 0});
    EXPECT_EQ(game->objectives, (std::vector<std::string>{"Zone"})) << "one objective for three colliders";
}

TEST_F(PropsTest, InteractionCompletesAfterAHundredStepsAndInteractOffStartsItAgain) {
    auto* zone = Zone<TriggerEvent>({0, 0, 0});
    zone->triggerAction = TriggerEvent::TriggerAction::Interact;
    // A hundred steps of 0.05 s make the 5 s that the full interaction is measured against below.
    zone->SetStayTime(0.05f);
    int completed = 0;
    zone->events.AddListener([&] { ++completed; });
    GameObject* panel = GameObject::Create("Panel");
    GameObject* filler = GameObject::Create("Filler", panel->transform());
    auto* image = filler->AddComponent<Image>();
    filler->SetActive(false);
    Ref<GameObject> zoneObj = zone->gameObject();

    // Walking in switches its objects but leaves the zone for the interaction.
    DamageManagerKit* player = ThreeZoneCreature("Player", "Player", {-20, 0, 0});
    Frames(1);
    Walk(player->gameObject(), {0, 0, 0});
    ASSERT_TRUE(zoneObj);

    zone->Interact(filler);
    EXPECT_TRUE(filler->activeSelf());
    Frames(100);  // 2 s
    // 2 s hold 40 steps of 0.05 s, which takes the counter from 100 to 60 and the fill to 0.6; the
    // tolerance is one step.
    EXPECT_NEAR(zone->interactCount, 60, 1);
    EXPECT_NEAR(image->fillAmount, 0.6f, 0.011f);
    zone->InteractOff();
    EXPECT_EQ(zone->interactCount, 100);
    EXPECT_EQ(image->fillAmount, 1.0f);
    EXPECT_FALSE(filler->activeSelf());

    // The second run must take the full 5 s. Had it gone on from 60, it would be over after 3.
    zone->Interact(filler);
    const float start = Time::time;
    while (zoneObj && Time::time - start < 7) Frames(1);
    EXPECT_FALSE(zoneObj);
    EXPECT_NEAR(Time::time - start, 5.0f, 0.1f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(filler->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PropsTest, PracticeTargetKnockedInSlowMotionStandsUpHalfASecondLater) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->setPosition({0, 1, 10});
    auto* kit = GameObject::Create("Range")->AddComponent<DummyTargetKit>();
    kit->Target = target;
    // This frame runs while the target still stands, before it is knocked, and that upright pose
    // is the one it must come back to.
    Frames(1);
    Time::SetTimeScale(0.1f);
    // Both the tilt and the place are changed, so the checks below show that the target gets back
    // its position as well as its rotation.
    target->transform()->setRotation(Quaternion::Euler(80, 0, 0));
    target->transform()->setPosition({0, 0.2f, 10.5f});
    Frames(1);
    const float knocked = Time::time;
    ASSERT_TRUE(kit->hited);
    while (kit->hited && Time::time - knocked < 2) Frames(1);
    EXPECT_NEAR(Time::time - knocked, 0.5f, 0.01f);
    EXPECT_EQ(target->transform()->position(), Vector3(0, 1, 10));
    EXPECT_LT(Quaternion::Angle(target->transform()->rotation(), Quaternion::identity()), 0.01f);
}

TEST_F(PropsTest, MineBlowsUpTheWholeCreatureOnce) {
    auto* mine = Zone<MineControllerKit>({0, 0, 0});
    GameObject* blast = GameObject::Create("Blast");
    blast->SetActive(false);
    mine->explosion = blast;
    Ref<GameObject> raptor = ThreeZoneCreature("Raptor", "Enemy", {20, 0, 0})->gameObject();
    Frames(1);
    Walk(raptor.get(), {0, 0, 0});
    EXPECT_FALSE(raptor);
    EXPECT_TRUE(GlobalKit::isGameOver);
    int blasts = 0;
    // Counts the copies made of the blast. The inactive original is named plain "Blast" and is
    // left out, and a second explosion would make the sum 2.
    for (GameObject* go : world.RootObjects()) blasts += go->name() == "Blast(Clone)";
    EXPECT_EQ(blasts, 1);
}

TEST_F(PropsTest, LevelFailedZoneHandsOverTheScoreAndLeavesSlowMotion) {
    LogCapture log;  // the scene list of a test world has no "GameOver"
    // The flag is static, so it is cleared first to prove that this zone set it, and again at the
    // end for the tests that follow.
    GameComplete::levelfail = false;
    Zone<levelfailedKit>({0, 0, 0});
    DamageManagerKit* raptor = ThreeZoneCreature("Raptor", "Enemy", {20, 0, 0});
    Frames(1);
    scores->Score = 340;  // after the keeper's start, which opens the play at 0
    // Set before the creature enters, so that the scale of 1 checked below can only come from the
    // zone.
    Time::SetTimeScale(0.1f);
    raptor->transform()->setPosition({0, 0, 0});
    Frames(20);
    EXPECT_TRUE(ls::testing::HandedOverFailure());
    EXPECT_EQ(GameComplete::Score, 340);
    EXPECT_EQ(Time::timeScale, 1.0f);
    GameComplete::levelfail = false;
}

}  // namespace
