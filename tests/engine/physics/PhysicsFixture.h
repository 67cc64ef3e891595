#pragma once
// Small scenes for the physics tests: a headless world stepping 50 physics steps per second.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace ls::testing {

class PhysicsTest : public ::testing::Test {
protected:
    // One physics step per frame keeps step counts easy to reason about.
    PhysicsTest() : world(Options()) { Time::SetFixedDeltaTime(0.02f); }
    static WorldOptions Options() {
        WorldOptions o;
        o.fixedFrameTime = 0.02f;
        return o;
    }
    void Steps(int n) { world.RunFrames(n); }

    GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(pos);
        auto* c = go->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return go;
    }
    GameObject* Ball(const std::string& name, const Vector3& pos, float radius, bool body = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(pos);
        go->AddComponent<SphereCollider>()->radius = radius;
        if (body) go->AddComponent<Rigidbody>();
        return go;
    }

    World world;
};

}  // namespace ls::testing
