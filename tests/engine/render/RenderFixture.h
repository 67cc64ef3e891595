/*
 * Gives render tests a world without a window, in which they place cameras and shapes, run a frame
 * and then ask what each camera drew. The answers come from the null backend's recording of the
 * last frame, so a change to the scene shows in them only after another world.Frame().
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace ls::testing {

// A headless world at 1280 x 720 with helpers to place cameras and primitives.
class RenderFixture : public ::testing::Test {
protected:
    World world;

    // The default tag makes the camera a candidate for Camera::main(); tests that want a second,
    // plain camera pass another one.
    Camera* MakeCamera(const char* name, Vector3 position = {}, Vector3 euler = {},
                       const char* tag = "MainCamera") {
        GameObject* go = GameObject::Create(name);
        go->setTag(tag);
        go->transform()->setPosition(position);
        go->transform()->setEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
    MeshRenderer* MakePrimitive(PrimitiveType type, Vector3 position, int layer = 0,
                                const char* name = nullptr) {
        GameObject* go = CreatePrimitive(type, name);
        go->transform()->setPosition(position);
        go->setLayer(layer);
        return go->GetComponent<MeshRenderer>();
    }
    const RecordedFrame& Drawn() { return world.GetSubsystem<RenderSystem>()->nullBackend()->lastFrame(); }
    const RecordedCamera& DrawnBy(const Camera* c) {
        const RecordedCamera* rc = Drawn().Find(c);
        // An ASSERT cannot be used in a function that returns a value, so the failure is noted and
        // the caller gets an empty recording to go on with.
        EXPECT_NE(rc, nullptr) << "camera did not draw";
        // Static, because a reference to it is returned and must stay valid after the call.
        static const RecordedCamera none;
        return rc ? *rc : none;
    }
};

}  // namespace ls::testing
