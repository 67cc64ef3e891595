// The shooting range's environment template, as the range scene instances it.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/player/FPSControllerKit.h"

using namespace ls;

TEST(RangeEnvironment, LoadsWithLevelGroundDownTheLaneAndAClearViewFromThePlayersSpot) {
    World world;
    LogCapture log;
    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(R"({"objects": [
        {"template": "templates/RangeEnvironment.json"},
        {"template": "templates/Player.json", "position": [0, 1, -6]}]})"),
                                        "range.json", err))
        << err;
    world.Frame();
    EXPECT_EQ(log.ErrorCount(), 0);

    // Creatures stand 25, 120 and 300 units out from the shooting spot, on the terrain, on level ground
    // that the navigation mesh covers all the way.
    for (float z : {25.0f, 120.0f, 300.0f}) {
        SCOPED_TRACE(z);
        for (float x : {-40.0f, 0.0f, 40.0f}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 100, z}, Vector3::down(), hit, 200));
            EXPECT_TRUE(hit.collider->CompareTag("scene"));
            EXPECT_NE(hit.collider->GetComponent<TerrainCollider>(), nullptr)
                << hit.collider->gameObject()->name();
            EXPECT_NEAR(hit.point.y, 0, 0.01f);
        }
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 5}, {0, 0, z}, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    }

    // The main camera is the player's view, and it looks down the lane past every practice distance.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->GetComponentInParent<FPSControllerKit>(), nullptr);
    RaycastHit ahead;
    if (Physics::Raycast(cam->transform()->position(), cam->transform()->forward(), ahead, 2000)) {
        EXPECT_GT(ahead.distance, 400) << "blocked by " << ahead.collider->gameObject()->name();
    }

    // It draws the terrain, under a fogged sky.
    const GameObject* terrain = GameObject::Find("Terrain");
    ASSERT_NE(terrain, nullptr);
    const auto* drawn = world.GetSubsystem<RenderSystem>()->nullBackend()->lastFrame().Find(cam);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->Sees(terrain->GetComponent<MeshRenderer>()));
    EXPECT_TRUE(RenderSettings::fog);

    EXPECT_EQ(log.ErrorCount(), 0);
}
