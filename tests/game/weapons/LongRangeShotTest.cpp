// Shots at creatures past the 400 units the birth check's ray reaches: the flight itself delivers the
// zone hit, after gravity has bent the path, once per bullet, and never through cover.
#include <gtest/gtest.h>

#include "game/weapons/BulletTestKit.h"

using namespace ls;
using ls::testing::RangeTest;

namespace {

class LongRangeShotTest : public RangeTest {
protected:
    LongRangeShotTest() { AddGameplay(); }
};

// Frames of 0.02 s launch the bullet at 790 x 0.02 x 62 = 979.6 units/s: 500 units take 0.510 s, in which
// gravity pulls it 9.81 / 2 x 0.510^2 = 1.28 units down (about 1.33 with the physics steps). The zone is
// 2 units high around the muzzle's height, so a level shot passes under it and one aimed 1.3 units high
// drops onto it. Homing is off: the path is the real one, not the prediction's.
TEST_F(LongRangeShotTest, GravityDecidesAHitAtFiveHundredUnits) {
    struct Case {
        const char* what;
        float aimHigh;
        bool wall;
        int hpAfter;
    };
    for (Case c :
         {Case{"level shot passes under", 0, false, 100}, Case{"aimed 1.3 high drops on it", 1.3f, false, 90},
          Case{"the same behind a wall at 480", 1.3f, true, 100}}) {
        SCOPED_TRACE(c.what);
        Ref<DamageManagerKit> victim = Creature({0, 0, 500}, 100).manager;
        if (c.wall) Box("Wall", {0, 0, 480}, {6, 6, 1}, "scene");
        Ref<Bullet> b = Fire({0, 0, 0}, Vector3(0, c.aimHigh, 500).normalized(), /*gravity=*/true);
        b->Homing = false;
        ASSERT_TRUE(RunUntilGone(b, 6));
        ASSERT_TRUE(victim);
        EXPECT_EQ(victim->hp, c.hpAfter);
        for (GameObject* go : world.RootObjects())
            if (go->name() != "GamePlay") Destroy(go);
        Frames(1);
    }
}

// Inside the birth ray's reach the birth check alone applies the hit; past it the flight does. Either way
// a bullet wounds once, even through two zones of one creature in a row.
TEST_F(LongRangeShotTest, EachBulletWoundsOnceOnEitherSideOfTheBirthReach) {
    for (float dist : {395.0f, 420.0f, 600.0f}) {
        SCOPED_TRACE(dist);
        Target t = Creature({0, 0, dist}, 100);
        Ref<DamageManagerKit> victim = t.manager;
        GameObject* second = GameObject::Create("Second zone", t.manager->transform());
        second->transform()->setLocalPosition({0, 0, 2.5f});
        second->setTag("Enemy");
        second->AddComponent<BoxCollider>()->size = {2, 2, 2};
        second->AddComponent<Hit_BodyKit>()->damageManage = t.manager;
        game->popUps.clear();
        Ref<Bullet> b = Fire({0, 0, 0}, Vector3::forward());
        ASSERT_TRUE(RunUntilGone(b, 6));
        ASSERT_TRUE(victim);
        EXPECT_EQ(victim->hp, 90);
        EXPECT_EQ(game->popUps.size(), 1u);  // the score pop-up, once, on either side
        Destroy(victim->gameObject());
        Frames(1);
    }
}

}  // namespace
