// Every creature template of the roster: its zones and their whole multipliers, a ragdoll bone for every
// part, an animator whose walk and run move the legs, and a clean first minute on the ground.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "game/creatures/AITestKit.h"
#include "game/creatures/CivilianAI.h"
#include "game/creatures/SharkAI.h"
#include "game/creatures/SharkHitBody.h"
#include "game/weapons/Hit_BodyKit.h"

using namespace ls;
using ls::testing::AITest;

namespace {

// Loads the roster's templates and checks what the kinds must have in common. The first test reads
// the templates as they are, without running them, and uses Parts to compare the living body with
// its ragdoll. The second makes one creature at a time and measures the swing of a leg, and the
// third lets the kinds live together for a minute and counts logged errors. The kinds are listed
// by hand in each place, so a new one is tested only where it is added.
class RosterTest : public AITest {
protected:
    RosterTest() { Floor(); }
    GameObject* Template(const std::string& kind) {
        std::string err;
        GameObject* t = world.LoadTemplate("templates/" + kind + ".json", err);
        EXPECT_NE(t, nullptr) << err;
        return t;
    }
    // Collects the names of the parts that carry a collider. It goes deeper only through a "Model"
    // node without one, so whatever hangs below a part is not looked at. As the result is a set,
    // two parts of the same name count once.
    static void Parts(Transform* t, std::set<std::string>& out) {
        for (Transform* c : t->children())
            if (c->GetComponent<Collider>())
                out.insert(c->gameObject()->name());
            else if (c->gameObject()->name() == "Model")
                Parts(c, out);
    }
};

const char* const kGround[] = {"Allosaurus", "Raptor", "Triceratops", "Stegosaurus", "Brachiosaurus"};

TEST_F(RosterTest, EveryKindHasAllFiveZonesWithWholeMultipliersAndAMatchingRagdoll) {
    std::set<std::vector<float>> silhouettes;
    for (const char* kind : {"Allosaurus", "Raptor", "Triceratops", "Stegosaurus", "Brachiosaurus", "Trex"}) {
        SCOPED_TRACE(kind);
        GameObject* t = Template(kind);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->CompareTag("Enemy"));
        // Keyed by the zone's code, so its size tells how many different codes there are, however
        // many zones share one.
        std::map<int, int> perCode;
        for (Hit_BodyKit* z : t->GetComponentsInChildren<Hit_BodyKit>(true)) {
            SCOPED_TRACE(z->gameObject()->name());
            EXPECT_GE(z->DamageMult, 1.0f) << "a limb shot must hurt";
            // The cast to int drops the fraction, so 2 equals itself and passes while 1.5 turns
            // into 1 and fails.
            EXPECT_EQ(z->DamageMult, static_cast<float>(static_cast<int>(z->DamageMult)));
            EXPECT_TRUE(z->CompareTag("Enemy"));
            ++perCode[z->Suffix];
        }
        EXPECT_EQ(perCode.size(), 5u) << "head, body, arm, leg and hindquarters";
        auto* dm = t->GetComponent<DamageManagerKit>();
        ASSERT_NE(dm, nullptr);
        ASSERT_EQ(dm->deadbody.size(), 1u);
        std::set<std::string> alive, bones;
        Parts(t->transform(), alive);
        Parts(dm->deadbody[0]->transform(), bones);
        // The sets must be equal both ways: a part without its bone fails, and so does a bone
        // without its part.
        EXPECT_EQ(alive, bones);
        // Trex leaves the loop before the AI and size checks, which is why six kinds give only
        // five silhouettes below.
        if (std::string(kind) == "Trex") continue;
        auto* ai = t->GetComponent<EnemyAI>();
        ASSERT_NE(ai, nullptr);
        ASSERT_TRUE(ai->mainModel);
        EXPECT_NE(ai->mainModel->GetComponent<Animator>(), nullptr);
        EXPECT_NE(t->GetComponent<NavMeshAgent>(), nullptr);
        EXPECT_TRUE(ai->attacker || ai->runner) << "a herd animal flees when it has a target";
        // Told apart by size: height and length of the body differ between every two kinds.
        const Vector3 body = t->transform()->Find("Model/Body")->position();
        const Vector3 head = t->transform()->Find("Model/Head")->position();
        // Both measures are rounded to the nearest half, so 2.3 becomes 2.5. Two kinds that round
        // to the same pair share one entry, and the count falls below five.
        silhouettes.insert({std::round(head.y * 2) / 2, std::round((head.z - body.z) * 2) / 2});
    }
    EXPECT_EQ(silhouettes.size(), 5u);
}

TEST_F(RosterTest, WalkAndRunSwingTheLegsAndTheBiteStateExists) {
    for (const char* kind : kGround) {
        SCOPED_TRACE(kind);
        GameObject* c = Instantiate(Template(kind), {0, 0, 0}, Quaternion::identity());
        auto* ai = c->GetComponent<EnemyAI>();
        Frames(1);
        ai->setEnabled(false);  // an idle creature would set its movement back to 0 each frame
        Animator* anim = ai->animator.get();
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->HasState(0, "attack"));
        Transform* leg = c->transform()->Find("Model/LegL");
        ASSERT_NE(leg, nullptr);
        for (float gait : {1.0f, 2.0f}) {
            anim->SetFloat("movementX", gait);
            // 0.3 s for the animation to settle into the new gait, so that the old one does not
            // widen the measured range.
            Frames(15);
            float lo = 1e9f, hi = -1e9f;
            for (int f = 0; f < 40; ++f) {
                Frames(1);
                const float pitch = leg->localEulerAngles().x;
                // Angles above 180 are turned into negative ones, 350 into -10. Without this a
                // small swing across zero would read as nearly 360 degrees and pass.
                const float p = pitch > 180 ? pitch - 360 : pitch;
                lo = std::min(lo, p);
                hi = std::max(hi, p);
            }
            EXPECT_GT(hi - lo, 20.0f) << "movementX " << gait << " state "
                                      << anim->GetCurrentAnimatorStateInfo(0).name << " " << lo << " " << hi;
        }
        // Removed before the next kind is made, as each one is placed at the origin.
        Destroy(c);
        Frames(1);
    }
}

TEST_F(RosterTest, CreaturesCiviliansAndTheVehicleRunAMinuteWithoutAnError) {
    LogCapture log;
    Player({0, 0, -60});
    // The kinds stand in a row 12 units apart, from -40 to 44, and 100 units from the player along
    // z.
    float x = -40;
    for (const char* kind : {"Allosaurus", "Raptor", "Triceratops", "Stegosaurus", "Brachiosaurus",
                             "Villager", "Walker", "Jeep"}) {
        Instantiate(Template(kind), {x, 0, 40}, Quaternion::identity());
        x += 12;
    }
    GameObject* shark = Instantiate(Template("Mosasaur"), {0, 2, 100}, Quaternion::identity());
    EXPECT_EQ(shark->layer(), 4);
    EXPECT_FALSE(shark->GetComponentsInChildren<SharkHitBody>().empty());
    Frames(60 * 50);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_LE(log.Count("Assign the fleepoint"), 2) << "the herd animals have no flee point here: once each";
    for (const char* kind : {"Villager", "Jeep"}) {
        // Finding the copy by name also proves that it is still there after the minute.
        GameObject* go = GameObject::Find(std::string(kind) + "(Clone)");
        ASSERT_NE(go, nullptr) << kind;
        EXPECT_TRUE(go->CompareTag("civilian"));
        EXPECT_NE(go->GetComponent<CivilianAI>(), nullptr);
    }
}

}  // namespace
