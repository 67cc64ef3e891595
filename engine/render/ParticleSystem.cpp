/*
 * Emits, ages and moves particles held in particles_, and keeps a list of the enabled systems.
 * Play starts emission and Stop ends it; Simulate then advances one step, first the living
 * particles, then through EmitDue and EmitOne the new ones. emitting_ tells whether new particles
 * are due, while playing_ stays set until the last one has died.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/LiveList.h"

namespace ls {

namespace {
LiveList<ParticleSystem>& Systems() {
    static LiveList<ParticleSystem> list;
    return list;
}

uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Keys spread evenly over [0, 1], blended linearly.
template <class T, class Lerp>
T SampleKeys(const std::vector<T>& keys, float t, T none, Lerp lerp) {
    if (keys.empty()) return none;
    if (keys.size() == 1) return keys[0];
    // With three keys, t = 0.25 gives x = 0.5, halfway between keys 0 and 1. At t = 1 the limit on
    // i picks the last pair with a blend of 1, so nothing past the end is read.
    float x = Mathf::Clamp01(t) * (keys.size() - 1);
    size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    return lerp(keys[i], keys[i + 1], x - i);
}

constexpr float kGravity = -9.81f;
constexpr int kMaxReserve = 100000;

// Calls f on every particle system at or below `t`, depth first.
template <class F>
void ForEachBelow(Transform* t, F&& f) {
    // The walk starts at the children, so callers handle their own system first. They pass false
    // for withChildren, since this recursion already reaches the deeper levels.
    for (Transform* c : t->children()) {
        if (auto* ps = c->gameObject()->GetComponent<ParticleSystem>()) f(ps);
        ForEachBelow(c, f);
    }
}
}  // namespace

float ParticleSystem::NextFloat() {
    // Zero means not yet seeded; the shifts below would also never leave zero.
    if (rng_ == 0) rng_ = SplitMix(randomSeed ? randomSeed : static_cast<uint64_t>(GetInstanceID()) * 7919u);
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1.
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
}

void ParticleSystem::Awake() {
    // The clamp limits just the memory taken up front; EmitOne still goes by maxParticles.
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kMaxReserve)));
}

// An effect that plays on awake plays again each time its object is shown; hiding it ends it.
void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    Systems().Add(this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    Systems().Remove(this);
    Stop(false, true);
}

const std::vector<ParticleSystem*>& ParticleSystem::allParticleSystems() {
    return Systems().items();
}

void ParticleSystem::Play(bool withChildren) {
    // A system that is already emitting is not restarted. Otherwise time returns to 0, so the
    // bursts fall due again, and particles still alive are kept.
    if (!isEmitting()) {
        playing_ = true;
        emitting_ = true;
        time_ = 0;
        emitCarry_ = 0;
    }
    if (withChildren) ForEachBelow(transform(), [](ParticleSystem* p) { p->Play(false); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
    // Without `clear`, living particles play out and Simulate resets playing_ after the last.
    if (particles_.empty()) playing_ = false;
    if (withChildren) ForEachBelow(transform(), [clear](ParticleSystem* p) { p->Stop(false, clear); });
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (!emitting_) playing_ = false;
    if (withChildren) ForEachBelow(transform(), [](ParticleSystem* p) { p->Clear(false); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!particles_.empty() || isEmitting()) return true;
    if (!withChildren) return false;
    bool alive = false;
    ForEachBelow(transform(), [&alive](ParticleSystem* p) { alive = alive || p->IsAlive(false); });
    return alive;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
    if (!particles_.empty()) playing_ = true;
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not postponed: EmitDue has already taken it off the
    // carry.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vector3 dir, pos;
    if (shape == ParticleSystemShape::Sphere) {
        // Uniform direction over the sphere.
        float z = NextFloat() * 2.0f - 1.0f, phi = NextFloat() * Mathf::PI * 2.0f;
        float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
        dir = {r * std::cos(phi), r * std::sin(phi), z};
        // The cube root spreads points evenly by volume: a draw of 0.125 gives half the radius,
        // and the inner half-radius ball holds an eighth of the volume.
        pos = dir * (shapeRadius * std::cbrt(NextFloat()));
    } else {
        // Uniform over the cone's solid angle about +z; start points on a disc across it.
        float cosMax = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad);
        float cosT = 1.0f - NextFloat() * (1.0f - cosMax),
              sinT = std::sqrt(std::fmax(0.0f, 1.0f - cosT * cosT));
        float phi = NextFloat() * Mathf::PI * 2.0f;
        dir = {sinT * std::cos(phi), sinT * std::sin(phi), cosT};
        // The square root does the same for area: a draw of 0.25 gives half the radius.
        float rr = shapeRadius * std::sqrt(NextFloat()), a = NextFloat() * Mathf::PI * 2.0f;
        pos = {rr * std::cos(a), rr * std::sin(a), 0};
    }
    Particle p;
    if (worldSpace()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * startSpeed;
    } else {
        p.position = pos;
        p.velocity = dir * startSpeed;
    }
    // The lower limit keeps Simulate's division of age by lifetime away from zero.
    p.lifetime = std::fmax(1e-4f, startLifetime);
    p.startSize = p.size = startSize * SampleKeys(sizeOverLifetime, 0.0f, 1.0f, Mathf::LerpUnclamped);
    p.startColor = startColor;
    p.color = startColor * SampleKeys(colorOverLifetime, 0.0f, Color::white(), Color::Lerp);
    particles_.push_back(p);
}

void ParticleSystem::EmitDue(float from, float to) {
    // The start counts and the end does not, so a burst on the border of two steps fires once.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to)
            for (int i = 0; i < b.count; ++i) EmitOne();
    // Fractions carry over between steps: at 10 per second and steps of 0.016 s the carry grows by
    // 0.16, reaches 1.12 on the seventh step, emits one and keeps 0.12.
    emitCarry_ += std::fmax(0.0f, emissionRate) * (to - from);
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= n;
    for (int i = 0; i < n; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round, the test also turns away NaN.
    if (!(dt > 0)) return;
    // Age and move what lives, then emit what falls due in this step.
    const Vector3 gravity(0, kGravity * gravityModifier * dt, 0);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so removal is cheap but order is not kept. The
            // index stays put because the moved particle has yet to be updated.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        float t = p.age / p.lifetime;
        p.color = p.startColor * SampleKeys(colorOverLifetime, t, Color::white(), Color::Lerp);
        p.size = p.startSize * SampleKeys(sizeOverLifetime, t, 1.0f, Mathf::LerpUnclamped);
        ++i;
    }
    if (isEmitting()) {
        float t0 = time_, t1 = time_ + dt;
        while (true) {
            // Splits a step that crosses the end of the cycle. With duration 1, time 0.9 and a
            // step of 0.3, a looping system emits for 0.9 to 1, then for 0 to 0.2, and ends at
            // time 0.2. A duration of 0 or less never ends.
            if (duration <= 0 || t1 < duration) {
                EmitDue(t0, t1);
                time_ = t1;
                break;
            }
            EmitDue(t0, duration);
            if (!looping) {
                time_ = duration;
                emitting_ = false;
                break;
            }
            t0 = 0;
            t1 -= duration;
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return Bounds(transform()->position(), Vector3::zero());
    const Matrix4x4& m = transform()->localToWorldMatrix();
    float maxSize = 0;
    auto world = [&](const Vector3& p) { return worldSpace() ? p : m.MultiplyPoint3x4(p); };
    Bounds b(world(particles_[0].position), Vector3::zero());
    for (const Particle& p : particles_) {
        b.Encapsulate(world(p.position));
        maxSize = std::fmax(maxSize, p.size);
    }
    // The box so far encloses particle centres, so it is grown by the largest size.
    b.Expand(maxSize);
    return b;
}

LS_COMPONENT(ParticleSystem);

}  // namespace ls
