#pragma once

namespace ls {

// Values for Screen::sleepTimeout.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The drawable area in pixels. Headless runs use the size the world was made with (1280 x 720 unless a
// flag says otherwise); a window updates it when it is resized.
struct Screen {
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetResolution(int w, int h);

    // Seconds of inactivity before the display dims, or a SleepTimeout value.
    static inline int sleepTimeout = SleepTimeout::SystemSetting;
    static inline float dpi = 96.0f;

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

}  // namespace ls
