#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/platform/Window.h"
#include "engine/render/GLRenderBackend.h"

namespace ls::testing {

// A drawn frame read back, bottom-left origin like screen points.
struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;

    Color At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    Color At(const Vector3& screenPoint) const {
        return At(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y));
    }
};

// A world that takes the installed window's renderer, input and sound device, as the game's does.
inline WorldOptions WindowedWorld() {
    WorldOptions wo;
    wo.headless = false;
    return wo;
}

// Opens a real window (an X server such as xvfb-run's is needed) and makes worlds draw into it. Without a
// display every test of the program is skipped, saying why.
class WindowTest : public ::testing::Test {
protected:
    std::unique_ptr<Window> window;

    void SetUp() override {
        WindowOptions o;
        o.samples = 1;  // pixel checks want hard edges
        std::string error;
        window = Window::Open(o, error);
        if (!window) GTEST_SKIP() << "window tests need a display (run under xvfb-run -a): " << error;
        window->Install();
        AudioSystem::SetPreferredBackend(AudioBackendKind::Null);
    }
    void TearDown() override { AudioSystem::SetPreferredBackend(AudioBackendKind::Auto); }

    static WorldOptions Windowed() { return WindowedWorld(); }
    GLRenderBackend& gl() {
        EXPECT_NE(window->backend(), nullptr) << "the world did not take the window's renderer";
        return *window->backend();
    }
    Picture Read() {
        Picture p;
        EXPECT_TRUE(gl().ReadPixels(p.rgba, p.width, p.height));
        return p;
    }
};

// Channel tests that survive lighting and fog: which channel leads, and by how much.
inline bool Reddish(const Color& c) {
    return c.r > 0.3f && c.r > 2 * c.g && c.r > 2 * c.b;
}
inline bool Greenish(const Color& c) {
    return c.g > 0.2f && c.g > 1.2f * c.r && c.g > 1.5f * c.b;
}
inline bool Bluish(const Color& c) {
    return c.b > 0.3f && c.b > 1.5f * c.r && c.b > 1.2f * c.g;
}
inline bool Yellowish(const Color& c) {
    return c.r > 0.4f && c.g > 0.3f && c.b < 0.5f * c.g;
}
inline bool Near(const Color& a, const Color& b, float tolerance = 0.03f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

inline std::string Str(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace ls::testing
