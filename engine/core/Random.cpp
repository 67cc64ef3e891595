/*
 * Keeps one generator state for the whole process and derives every number, point and rotation
 * here from it. NextBits advances the state by one step; the ranges reduce its output, and the
 * vector and rotation samplers are built on the float ranges. All callers share one stream, so
 * adding or removing a draw anywhere shifts the results that follow it.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace ls {

namespace {
// xoshiro256** seeded by splitmix64: fast, and the same sequence on every platform.
struct State {
    uint64_t s[4];
};
// Built on first use from a fixed seed, so draws made before InitState repeat from run to run too.
State& Rng() {
    static State st = [] {
        State s{};
        uint64_t x = 0x4C4F4E4753484F54ull;
        for (auto& v : s.s) {
            x += 0x9E3779B97F4A7C15ull;
            uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            v = z ^ (z >> 31);
        }
        return s;
    }();
    return st;
}
// k must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::InitState(uint64_t seed) {
    uint64_t x = seed;
    // The four words come from four different inputs to a one-to-one mix, so they cannot all be
    // zero, even for seed 0. An all-zero state would yield zeros forever.
    for (auto& v : Rng().s) {
        x += 0x9E3779B97F4A7C15ull;
        uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        v = z ^ (z >> 31);
    }
}

uint64_t Random::NextBits() {
    uint64_t* s = Rng().s;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, since max - min may not fit an int. Range(-3, 2) has span 5,
    // remainders 0 to 4 and results -3 to 1.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextBits() % span));
}

float Random::value() {
    // 24 random bits over [0, 2^24] inclusive of both ends.
    return static_cast<float>(NextBits() % ((1u << 24) + 1)) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

Vector3 Random::insideUnitSphere() {
    // Draws from the enclosing cube until a point falls inside, which keeps the density even. The
    // number of draws used therefore varies from call to call.
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        float m = v.magnitude();
        // Points close to the centre are drawn again, since their length is too small to divide by
        // reliably.
        if (m > 1e-4f) return v / m;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Quaternion Random::rotation() {
    // Uniform over rotations (Shoemake).
    float u1 = value(), u2 = value() * 2 * Mathf::PI, u3 = value() * 2 * Mathf::PI;
    // The squares of a and b add up to 1, so the four parts form a unit quaternion; normalized()
    // only removes rounding error.
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

}  // namespace ls
