/*
 * Checks when particles are born, how they change and when an effect counts as over, by running
 * whole frames and reading counts and states. Frames have a fixed length, so every expected number
 * follows from frames / 60 seconds. Emission, playing and being alive are separate states: an
 * effect that has stopped emitting stays alive while particles, its own or its children's, remain.
 * Settings are changed right after an effect is made and before the first frame runs it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace ls;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    World world;  // frames of 1/60 s
    ParticleSystem* Make(const char* name = "FX", Transform* parent = nullptr) {
        auto* ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndInBurstsOverACycle) {
    ParticleSystem* ps = Make();
    ps->emissionRate = 30;
    ps->bursts = {{0, 5}, {0.55f, 7}};
    // A life of 10 seconds outlasts the test's 65 frames, so no particle dies and the counts only
    // grow.
    ps->startLifetime = 10;
    // Counts are read half-way between two rate emissions.
    world.Frame();
    EXPECT_EQ(ps->particleCount(), 5);  // the burst at 0; rate emission has not reached one yet
    world.RunFrames(28);                // 29 frames: 14.5 emitted by rate
    // 29 frames at 30 per second and 60 frames per second give 14.5, and only whole particles are
    // born: 14, besides the 5 of the first burst.
    EXPECT_EQ(ps->particleCount(), 5 + 14);
    world.RunFrames(6);  // past 0.55 s
    // 35 frames are 0.583 s: the rate has given 17.5, so 17, and the second burst has added its 7.
    EXPECT_EQ(ps->particleCount(), 5 + 17 + 7);
    world.RunFrames(30);
    EXPECT_EQ(ps->particleCount(), 5 + 32 + 7);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, LoopingAndOneShotEffectsEndAsTheyShould) {
    struct Case {
        bool looping;
        float duration, lifetime;
        int frames;
        bool alive;
    };
    // A single run is over after duration plus lifetime, 0.5 + 0.25 = 0.75 s or 45 frames. It is
    // alive at 30 and gone at 47, while the looping one goes on through 200 frames, over six
    // cycles.
    const Case cases[] = {{false, 0.5f, 0.25f, 30, true},  // emitted its last at 0.5 s
                          {false, 0.5f, 0.25f, 47, false},
                          {true, 0.5f, 0.25f, 200, true}};
    for (const Case& c : cases) {
        ParticleSystem* ps = Make();
        ps->looping = c.looping;
        ps->duration = c.duration;
        ps->startLifetime = c.lifetime;
        ps->emissionRate = 20;
        world.RunFrames(c.frames);
        EXPECT_EQ(ps->IsAlive(), c.alive) << (c.looping ? "looping" : "once") << " after " << c.frames;
        EXPECT_EQ(ps->isPlaying(), c.alive);
        // Each case removes its effect and runs a frame, so the next one starts without it.
        Destroy(ps->gameObject());
        world.Frame();
    }
}

// A one-shot effect under an object that is shown again and again (a projectile's trail) replays each time.
TEST_F(ParticleSystemTest, PlayOnAwakeEffectReplaysEachTimeItsObjectIsShown) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 0.25f;
    ps->startLifetime = 0.25f;
    ps->emissionRate = 20;
    // One second is well past the 0.5 s that emission and the last particle need together, so the
    // first play is surely over.
    world.RunFrames(60);
    ASSERT_FALSE(ps->IsAlive());
    ps->gameObject()->SetActive(false);
    // No frame runs between hiding and showing, so the replay has to come from the activation
    // itself and not from an update that noticed the gap.
    ps->gameObject()->SetActive(true);
    world.Frame();
    EXPECT_TRUE(ps->isPlaying());
    world.RunFrames(5);
    EXPECT_GT(ps->particleCount(), 0);
    ps->gameObject()->SetActive(false);  // hidden mid-play: nothing lingers to show on the next showing
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, StoppedEffectLetsItsParticlesRunOut) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 0.5f;
    ps->emissionRate = 60;
    world.RunFrames(20);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop();
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_FALSE(ps->isEmitting());
    // 31 frames are 0.517 s, just longer than the 0.5 s a particle lives, so even those born last
    // before Stop are gone.
    world.RunFrames(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->isStopped());
    ps->Emit(3);  // by hand, while stopped
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ChildrenKeepTheEffectAlive) {
    ParticleSystem* root = Make("Impact");
    ParticleSystem* sparks = Make("Sparks", root->transform());
    sparks->startLifetime = 1;
    // The first argument takes the children along, the second clears the particles already out.
    // The test needs both effects silent before it plays them itself.
    root->Stop(true, true);  // both played on waking
    world.Frame();
    EXPECT_FALSE(root->IsAlive());
    root->Play();  // plays the children too
    EXPECT_TRUE(sparks->isPlaying());
    world.RunFrames(12);
    ASSERT_GT(sparks->particleCount(), 0);
    // Only the root is stopped and cleared; the sparks go on. IsAlive(false) therefore looks at
    // the root alone, while the plain call takes in the children.
    root->Stop(false, true);
    EXPECT_FALSE(root->IsAlive(false));
    EXPECT_TRUE(root->IsAlive());
    sparks->Stop();
    EXPECT_TRUE(root->IsAlive());  // the sparks already out still fly
    // A little over one second, the lifetime of the sparks, so the last of them has run out.
    world.RunFrames(61);
    EXPECT_FALSE(root->IsAlive());
}

TEST_F(ParticleSystemTest, ParticlesMoveFadeAndGrowOverTheirLives) {
    ParticleSystem* ps = Make();
    ps->transform()->setEulerAngles({0, 90, 0});  // forward is +x
    ps->transform()->setPosition({1, 2, 3});
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->shapeAngle = 0;
    // With no rate emission the one particle comes from Emit, so index 0 below is known to be it.
    // The zero shape angle sends it straight along forward.
    ps->emissionRate = 0;
    ps->startSpeed = 6;
    ps->startLifetime = 2;
    ps->startColor = Color(1, 1, 1, 0.5f);
    ps->colorOverLifetime = {Color::white(), Color(1, 0, 0, 0)};
    ps->sizeOverLifetime = {1, 3};
    ps->gravityModifier = 1;
    ps->Emit(1);
    // 60 frames are one second, half of the particle's two, so each curve over its life is read at
    // its middle.
    world.RunFrames(60);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.position.x, 1 + 6.0f, 1e-3);
    EXPECT_NEAR(p.position.z, 3, 1e-4);
    EXPECT_LT(p.position.y, 2 - 4.0f);  // about g/2 over one second
    // Half-way from white to (1, 0, 0, 0) is (1, 0.5, 0.5, 0.5). It is multiplied by the start
    // colour, so green stays 0.5 and alpha becomes 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(p.color.g, 0.5f, 1e-3);
    EXPECT_NEAR(p.color.a, 0.25f, 1e-3);
    // Half-way between the factors 1 and 3.
    EXPECT_NEAR(p.size, 2.0f, 1e-3);
    EXPECT_TRUE(ps->bounds().Contains(p.position));
}

TEST_F(ParticleSystemTest, EffectsFreezeWithGameTimeAndRespectTheirCap) {
    ParticleSystem* ps = Make();
    ps->maxParticles = 8;
    ps->emissionRate = 600;
    world.Frame();
    // A rate of 600 would give 10 in one frame of 1/60 s, and the cap holds it at 8.
    EXPECT_EQ(ps->particleCount(), 8);
    Time::SetTimeScale(0);
    const float t = ps->time();
    world.RunFrames(10);
    EXPECT_EQ(ps->time(), t);
    // Time runs again from here, so in the next check only the inactive object can be what holds
    // the effect still.
    Time::SetTimeScale(1);
    ps->gameObject()->SetActive(false);
    world.RunFrames(5);
    EXPECT_EQ(ps->time(), t);  // an inactive effect does not run
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    ParticleSystem* a = Make("A");
    ParticleSystem* b = Make("B");
    for (ParticleSystem* ps : {a, b}) {
        // The seed is set before anything is emitted, so both effects draw their random numbers
        // from the same start.
        ps->randomSeed = 42;
        ps->shapeAngle = 40;
        ps->shapeRadius = 2;
        ps->emissionRate = 0;
        ps->Emit(4);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
    // Particles of one effect still differ, which rules out that the match above comes from a
    // shape with no spread.
    EXPECT_NE(a->particles()[0].velocity, a->particles()[1].velocity);
}

}  // namespace
