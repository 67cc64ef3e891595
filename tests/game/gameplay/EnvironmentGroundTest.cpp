// The shipped environments as a play loads them, against what tools/environments.py promises the content
// tools that place creatures (its heights and firing fields, written to fixtures/environments/probes.json):
// the loaded terrain has those heights, the player's eye sees each open place of the field over the
// ground, and the navigation mesh baked over the new ground reaches it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "game/gameplay/EnvironmentSetting.h"
#include "game/gameplay/GameplayTestKit.h"
#include "support/EnvironmentPlay.h"

namespace ls {
namespace {

Vector3 Point(const Json& p) {
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

class EnvironmentGroundTest : public testing::GameplayTest {};

TEST_F(EnvironmentGroundTest, EachTerrainHasTheToolsHeightsAndItsFieldIsSeenAndWalkable) {
    std::ifstream in(std::string(LONGSHOT_FIXTURE_DIR) + "/environments/probes.json");
    ASSERT_TRUE(in) << "no probes fixture";
    const Json probes = Json::parse(in);
    for (int env = 0; env < 5; ++env) {
        const std::string name = EnumNames<EnvironmentNum>::names[env];
        SCOPED_TRACE(name);
        ASSERT_TRUE(probes.contains(name));
        const Json& probe = probes[name];
        std::string error;
        ASSERT_TRUE(testing::LoadEnvironmentPlay(world, env, error)) << error;
        auto* setting = world.FindObjectOfType<EnvironmentSetting>();
        ASSERT_TRUE(setting && setting->terrain());
        auto* ground = setting->terrain()->GetComponentInChildren<TerrainCollider>();
        ASSERT_TRUE(ground);

        // The player's start stands one unit over the vantage ground; the eye is a unit higher.
        const Vector3 stand = Point(probe["vantage"]);
        EXPECT_NEAR(ground->SampleHeight(stand), stand.y - 1, 2e-3f);
        const Vector3 eye = stand + Vector3(0, 1, 0);
        for (const Json& p : probe["points"]) {
            const Vector3 at = Point(p);
            EXPECT_NEAR(ground->SampleHeight(at), at.y, 2e-3f) << at.x << ", " << at.z;
        }
        ASSERT_GT(probe["open"].size(), 20u) << "the field is mostly closed";
        NavigationWorld* nav = NavigationWorld::Get();
        ASSERT_TRUE(nav && nav->hasMesh());
        for (const Json& p : probe["open"]) {
            const Vector3 at = Point(p);
            // A creature's body, 1.5 units over its ground: no terrain between it and the eye.
            const Vector3 body = at + Vector3(0, 1.5f, 0);
            const float reach = Vector3::Distance(eye, body);
            for (const RaycastHit& hit : Physics::RaycastAll(eye, (body - eye).normalized(), reach - 0.5f))
                EXPECT_EQ(hit.collider->GetComponent<TerrainCollider>(), nullptr)
                    << "the ground hides " << at.x << ", " << at.z << " at " << hit.distance << " of "
                    << reach;
            NavMeshHit onMesh;
            EXPECT_TRUE(nav->SamplePosition(at, onMesh, 2.0f))
                << "off the navigation mesh: " << at.x << ", " << at.z;
            if (onMesh.hit) EXPECT_NEAR(onMesh.position.y, at.y, 1.0f) << at.x << ", " << at.z;
        }
    }
}

}  // namespace
}  // namespace ls
