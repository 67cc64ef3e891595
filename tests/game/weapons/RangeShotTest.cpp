// A whole shot in the range scene: the rifle on the player's camera fires at the head of the creature
// 120 units away; the bullet flies under gravity and wind, strikes the head, the creature dies and its
// ragdoll falls, pushed along the shot.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/Environment.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/player/PlayerView.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunKitMecanimKit.h"
#include "game/weapons/Hit_BodyKit.h"

using namespace ls;

namespace {

// Averages the world positions of the rigidbodies found under root, so a ragdoll whose parts
// tumble separately still has one position to compare before and after. With no bodies it returns
// root's own position, which avoids dividing by zero.
Vector3 MeanBodyPosition(GameObject* root) {
    Vector3 sum;
    int n = 0;
    for (Rigidbody* rb : root->GetComponentsInChildren<Rigidbody>()) {
        sum += rb->transform()->position();
        ++n;
    }
    return n ? sum / static_cast<float>(n) : root->transform()->position();
}

TEST(RangeShot, HeadShotAt120UnitsKillsTheCreatureAndItsRagdollFallsAlongTheShot) {
    World world(WorldOptions{.fixedFrameTime = 0.02f});
    Time::SetFixedDeltaTime(0.02f);
    std::string err;
    ASSERT_TRUE(world.LoadSceneNow("Range", err)) << err;
    world.Frame();
    ASSERT_TRUE(AS_SniperKit::Environment);
    EXPECT_GT(AS_SniperKit::Environment->WindSpeed.magnitude(), 0);

    GameObject* trex = GameObject::Find("Trex 120");
    ASSERT_NE(trex, nullptr);
    Ref<DamageManagerKit> victim = trex->GetComponent<DamageManagerKit>();
    Hit_BodyKit* head = nullptr;
    for (Hit_BodyKit* z : trex->GetComponentsInChildren<Hit_BodyKit>())
        if (z->hitPoint == "Head") head = z;
    ASSERT_NE(head, nullptr);
    const Vector3 aim = head->GetComponent<Collider>()->bounds().center;

    Camera* cam = TakeOverPlayerView();
    ASSERT_NE(cam, nullptr);
    cam->transform()->LookAt(aim);
    GameObject* rifleTemplate = world.LoadTemplate("templates/Rifle.json", err);
    ASSERT_NE(rifleTemplate, nullptr) << err;
    auto* gun = Instantiate(rifleTemplate, cam->transform())->GetComponent<GunKitMecanimKit>();
    gun->NormalCamera = cam;
    world.RunFrames(15);

    // Capturing starts only here, so the error count at the end covers the shot, the death and the
    // fall but not the loading of the scene and the rifle.
    LogCapture log;
    gun->Shoot();
    world.Frame();
    auto bullets = world.FindObjectsOfType<Bullet>();
    ASSERT_EQ(bullets.size(), 1u);
    // Held as a Ref because the bullet is expected to be gone after the flight; a raw pointer
    // could not be tested for that.
    Ref<Bullet> bullet = bullets[0];
    EXPECT_TRUE(bullet->isBulletCam()) << "a head shot at 120 units kills: the kill-shot camera rides it";
    EXPECT_TRUE(bullet->GetComponent<Rigidbody>()->useGravity);
    EXPECT_EQ(bullet->WindSpeed, AS_SniperKit::Environment->WindSpeed);

    // Death shows as the victim's Ref going empty. The loop stops in that frame, or gives up after
    // 400 frames of 0.02 s, which is 8 s.
    for (int i = 0; i < 400 && victim; ++i) world.Frame();
    ASSERT_FALSE(victim) << "the creature did not die";
    EXPECT_FALSE(bullet);

    // The rfind call with position 0 is a prefix test, so a suffix added on instantiation does not
    // matter.
    GameObject* ragdoll = nullptr;
    for (GameObject* go : world.RootObjects())
        if (go->name().rfind("TrexRagdoll", 0) == 0) ragdoll = go;
    ASSERT_NE(ragdoll, nullptr);
    // The starting position is taken after the death, so the next 150 frames (3 s) measure the
    // ragdoll's own motion.
    const Vector3 start = MeanBodyPosition(ragdoll);
    world.RunFrames(150);
    const Vector3 end = MeanBodyPosition(ragdoll);
    EXPECT_LT(end.y, start.y - 0.3f) << "the ragdoll falls";
    EXPECT_GT(end.z - start.z, 0.3f) << "pushed along the shot, away from the rifle";

    // The creatures at the other distances must keep full health, which shows that the shot hurt
    // nobody but its target.
    for (const char* other : {"Trex 25", "Trex 300"}) {
        GameObject* go = GameObject::Find(other);
        ASSERT_NE(go, nullptr) << other;
        auto* dm = go->GetComponent<DamageManagerKit>();
        EXPECT_EQ(dm->hp, dm->maxHp) << other;
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
