#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace ls {

enum class ParticleSystemSimulationSpace { Local, World };
template <>
struct EnumNames<ParticleSystemSimulationSpace> {
    static constexpr std::array<const char*, 2> names{"Local", "World"};
};
enum class ParticleSystemShape { Cone, Sphere };
template <>
struct EnumNames<ParticleSystemShape> {
    static constexpr std::array<const char*, 2> names{"Cone", "Sphere"};
};

// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    template <class B>
    static void Describe(B& b) {
        b.Field("time", &ParticleBurst::time);
        b.Field("count", &ParticleBurst::count);
    }
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0, lifetime = 1;
    float startSize = 1, size = 1;  // size: now, after the over-lifetime keys
    Color startColor = Color::white(), color = Color::white();
};

// A simple CPU particle effect: particles emitted at a rate and in bursts over a cycle of `duration`
// seconds, leaving the object's forward axis in a cone (or in every direction), living `startLifetime`
// seconds, their colour and size following the over-lifetime keys (evenly spaced from birth to death,
// multiplying the start values). Stepped with game time after the frame's updates.
class ParticleSystem final : public Renderer {
public:
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    float emissionRate = 10.0f;  // per second
    std::vector<ParticleBurst> bursts;
    ParticleSystemShape shape = ParticleSystemShape::Cone;
    float shapeAngle = 25.0f;  // cone half angle, degrees
    float shapeRadius = 0.0f;  // particles start this far out from the centre at most
    std::vector<Color> colorOverLifetime;
    std::vector<float> sizeOverLifetime;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    uint32_t randomSeed = 0;  // 0: a seed of its own per system

    // Starts (or resumes) emitting; with children, every particle system below too.
    void Play(bool withChildren = true);
    // Stops emitting; live particles run out their lives. With `clear` they go at once.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Emitting, or with live particles; with children, any system below counts too.
    bool IsAlive(bool withChildren = true) const;
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Particle positions are in the object's space (Local) or in world space.
    bool worldSpace() const { return simulationSpace == ParticleSystemSimulationSpace::World; }

    // Advances the effect by `dt` seconds (the render service calls this every frame).
    void Simulate(float dt);

    RendererKind kind() const override { return RendererKind::Particles; }
    Bounds bounds() const override;
    bool hasGeometry() const override { return !particles_.empty(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Every enabled particle system on an active object, in creation order.
    static const std::vector<ParticleSystem*>& allParticleSystems();

    template <class B>
    static void Describe(B& b) {
        Renderer::Describe(b);
        b.Field("duration", &ParticleSystem::duration);
        b.Field("looping", &ParticleSystem::looping);
        b.Field("playOnAwake", &ParticleSystem::playOnAwake);
        b.Field("startLifetime", &ParticleSystem::startLifetime);
        b.Field("startSpeed", &ParticleSystem::startSpeed);
        b.Field("startSize", &ParticleSystem::startSize);
        b.Field("startColor", &ParticleSystem::startColor);
        b.Field("gravityModifier", &ParticleSystem::gravityModifier);
        b.Field("maxParticles", &ParticleSystem::maxParticles);
        b.Field("emissionRate", &ParticleSystem::emissionRate);
        b.Field("bursts", &ParticleSystem::bursts);
        b.Field("shape", &ParticleSystem::shape);
        b.Field("shapeAngle", &ParticleSystem::shapeAngle);
        b.Field("shapeRadius", &ParticleSystem::shapeRadius);
        b.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
        b.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
        b.Field("simulationSpace", &ParticleSystem::simulationSpace);
        b.Field("randomSeed", &ParticleSystem::randomSeed);
        b.Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::PlayAll));
        b.Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::StopAll));
    }

private:
    void PlayAll() { Play(true); }
    void StopAll() { Stop(true); }
    void EmitOne();
    void EmitDue(float from, float to);
    float NextFloat();  // [0, 1)

    std::vector<Particle> particles_;
    float time_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    uint64_t rng_ = 0;
};

}  // namespace ls
