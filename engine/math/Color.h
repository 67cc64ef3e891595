/*
 * Holds a colour as four floats, with blending, arithmetic and packing into 32 bits. The
 * arithmetic doesn't clamp, so sums and scaled colours can leave [0, 1] and keep their excess
 * until ToRGBA32 cuts it off.
 */
#pragma once
#include <cstdint>

#include "engine/math/Mathf.h"

namespace ls {

// Linear RGBA colour with components in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    static Color Lerp(const Color& a, const Color& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Equality allows a difference just under 1e-5 per component, so it isn't transitive and
    // doesn't suit hashing.
    bool operator==(const Color& o) const {
        return Mathf::Abs(r - o.r) < 1e-5f && Mathf::Abs(g - o.g) < 1e-5f && Mathf::Abs(b - o.b) < 1e-5f &&
               Mathf::Abs(a - o.a) < 1e-5f;
    }
    // Packs to 8-bit RGBA, rounding and clamping each component.
    uint32_t ToRGBA32() const {
        // Adding 0.5 before the cast truncates gives rounding to nearest: 0.5 becomes 127.5, then
        // 128.
        auto c = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
        // Red takes the lowest byte, so opaque red packs to 0xFF0000FF.
        return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
    }
};

}  // namespace ls
