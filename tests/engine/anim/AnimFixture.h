/*
 * Scaffolding for the animation tests: each test gets its own world and the fixture asset folder,
 * and Rig builds the hierarchy and fills arm and hand, which are null until then.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace ls::test {

// A world whose asset folder is tests/fixtures/anim, and a small rig: Model / Arm / Hand.
class AnimTest : public ::testing::Test {
protected:
    AnimTest() { Assets::SetRoot(std::string(LONGSHOT_FIXTURE_DIR) + "/anim"); }
    // The root is shared by the process, so the default is put back for other tests.
    ~AnimTest() override { Assets::SetRoot(LONGSHOT_DEFAULT_ASSET_DIR); }

    GameObject* Rig(const char* name = "Model") {
        GameObject* model = GameObject::Create(name);
        arm = GameObject::Create("Arm", model->transform())->transform();
        hand = GameObject::Create("Hand", arm)->transform();
        return model;
    }

    World world;
    Transform* arm = nullptr;
    Transform* hand = nullptr;
};

inline float YawOf(const Transform* t) {
    // Maps 350 to -10, so small turns either side of zero compare directly.
    float y = t->localEulerAngles().y;
    return y > 180 ? y - 360 : y;
}

}  // namespace ls::test
