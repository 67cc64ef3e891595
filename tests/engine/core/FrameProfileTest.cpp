// The frame's own account of what ran in it, read by the soak to explain its slowest frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace ls;

namespace {

// Each Update copies `copies` objects of the template and destroys the copies of the frame before.
class Copier : public Behaviour {
public:
    GameObject* original = nullptr;
    int copies = 0;
    std::vector<GameObject*> last;
    void Update() override {
        for (GameObject* g : last) Destroy(g);
        last.clear();
        for (int i = 0; i < copies; ++i) last.push_back(Instantiate(original));
    }
};

class Starter : public Behaviour {
public:
    void Start() override {}
};

TEST(FrameProfileTest, CountsTheFramesCopiesDestructionsStartsAndPhysicsSteps) {
    WorldOptions o;
    o.fixedFrameTime = 0.05f;  // two and a half physics steps of 0.02 s a frame
    World world(o);
    Time::SetFixedDeltaTime(0.02f);
    GameObject* original = world.CreateObject("Original");
    original->AddComponent<Starter>();
    original->SetActive(false);
    auto* copier = world.CreateObject("Copier")->AddComponent<Copier>();
    copier->original = original;
    copier->copies = 3;

    world.Frame();  // 0.05 s: two steps; the copies are inactive like their original and never start
    FrameProfile first = world.lastFrame();
    EXPECT_EQ(first.physicsSteps, 2);
    EXPECT_EQ(first.starts, 0);  // the copier has no Start hook
    EXPECT_EQ(first.copies, 3);
    EXPECT_EQ(first.destroyed, 0);

    world.Frame();  // 0.10 s: three steps with the half step left over
    const FrameProfile& second = world.lastFrame();
    EXPECT_EQ(second.physicsSteps, 3);
    EXPECT_EQ(second.copies, 3);
    EXPECT_EQ(second.destroyed, 3);
    EXPECT_EQ(second.micros[FrameProfile::SceneLoad], 0.0f);
    EXPECT_GT(second.TotalMicros(), 0.0f);
    EXPECT_STREQ(FrameProfile::PhaseName(FrameProfile::Physics), "physics");
}

TEST(FrameProfileTest, StartsAreCountedInTheFrameTheyRun) {
    World world;
    for (int i = 0; i < 4; ++i) world.CreateObject("S")->AddComponent<Starter>();
    world.Frame();
    EXPECT_EQ(world.lastFrame().starts, 4);
    world.Frame();
    EXPECT_EQ(world.lastFrame().starts, 0);
}

}  // namespace
