// The controller's creature registry and the NPC pool: alert, freeze and unfreeze over what still exists.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/creatures/CreatureTestKit.h"

using namespace ls;
using ls::testing::CreatureTest;

namespace {

class NPCRegistryTest : public CreatureTest {
protected:
    NPCRegistryTest() { AddGameplay(); }

    // A registered creature: the damage manager registers it with the pool at start, the creature
    // registers with the controller as its AI does.
    EnemyAI* Dino(const std::string& name) {
        DamageManagerKit* dm = Creature(name, "Enemy");
        GameObject* go = dm->gameObject();
        go->AddComponent<Rigidbody>();
        go->AddComponent<Animator>();
        go->AddComponent<NavMeshAgent>();
        auto* ai = go->AddComponent<EnemyAI>();
        ai->mainModel = go;  // the animator it freezes is its model's
        return ai;
    }
    CivilianAI* Villager(const std::string& name) {
        DamageManagerKit* dm = Creature(name, "civilian");
        dm->gameObject()->AddComponent<Rigidbody>();
        return dm->gameObject()->AddComponent<CivilianAI>();
    }
    static bool Frozen(const Behaviour* ai) {
        auto* rb = ai->GetComponent<Rigidbody>();
        auto* anim = ai->GetComponent<Animator>();
        auto* agent = ai->GetComponent<NavMeshAgent>();
        return rb->isKinematic && !ai->enabled() && (!anim || !anim->enabled()) &&
               (!agent || agent->isStopped);
    }
};

TEST_F(NPCRegistryTest, FreezeAndUnfreezeSkipDestroyedCreaturesAndCivilians) {
    EnemyAI* a = Dino("A");
    EnemyAI* b = Dino("B");
    EnemyAI* c = Dino("C");
    CivilianAI* v = Villager("V");
    CivilianAI* w = Villager("W");
    Frames(1);
    ASSERT_EQ(pool->civilianNPCList.size(), 2u);
    ASSERT_EQ(pool->enemyNPCList.size(), 3u);
    Destroy(b->gameObject());
    Frames(1);

    game->FreezeAll();
    EXPECT_TRUE(Frozen(a));
    EXPECT_TRUE(Frozen(c));
    EXPECT_TRUE(Frozen(v));
    EXPECT_TRUE(Frozen(w));

    // A civilian killed during the frozen flight is skipped at the unfreeze.
    Destroy(w->gameObject());
    Frames(1);
    game->UnFreezeAll();
    for (Behaviour* ai :
         {static_cast<Behaviour*>(a), static_cast<Behaviour*>(c), static_cast<Behaviour*>(v)}) {
        EXPECT_FALSE(ai->GetComponent<Rigidbody>()->isKinematic) << ai->gameObject()->name();
        EXPECT_TRUE(ai->enabled());
    }
    EXPECT_TRUE(a->GetComponent<Animator>()->enabled());
    EXPECT_FALSE(a->GetComponent<NavMeshAgent>()->isStopped);
    EXPECT_EQ(game->observerRegistry().size(), 3u) << "entries are never removed";
}

TEST_F(NPCRegistryTest, AlertReachesEveryLivingCreatureWithThePlayer) {
    GameObject* player = GameObject::Create("Player");
    game->player = player;
    EnemyAI* a = Dino("A");
    EnemyAI* b = Dino("B");
    Frames(1);
    Destroy(a->gameObject());
    Frames(1);
    game->NotifyObserver();
    EXPECT_EQ(b->player.get(), player);
    EXPECT_TRUE(b->isRun);
}

TEST_F(NPCRegistryTest, OnlyTaggedObjectsWithTheirAIAreRegistered) {
    Villager("V");
    Creature("Rock", "scene");                                            // neither tag
    Creature("Stray", "civilian");                                        // civilian tag, no civilian AI
    Creature("Deer", "Enemy")->gameObject()->AddComponent<CivilianAI>();  // wrong AI for the tag
    Frames(1);
    EXPECT_EQ(pool->civilianNPCList.size(), 1u);
    EXPECT_TRUE(pool->enemyNPCList.empty());
}

TEST_F(NPCRegistryTest, PoolIsEmptiedWhenDestroyed) {
    Villager("V");
    Frames(1);
    Ref<NPCPoolManager> ref = pool;
    Destroy(pool);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(NPCPoolManager::instance);
    game->FreezeAll();  // no pool: only the creatures are treated
}

TEST_F(NPCRegistryTest, ControllerCivilianKillSetsTheReasonAndRaisesTheEvent) {
    game->GamePlayScene::CivilianKilled();
    EXPECT_EQ(game->failMessage, "Civilian has been killed");
    EXPECT_EQ(civilianEvents, 1);
}

}  // namespace
