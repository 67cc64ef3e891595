#pragma once
#include <cstdint>
#include <functional>

namespace ls {

// Game time and real time. The engine advances these once per frame; game code may write timeScale,
// fixedDeltaTime and maximumDeltaTime, and only reads the rest.
struct Time {
    static inline float time = 0;       // scaled game seconds since start
    static inline float deltaTime = 0;  // scaled; equals fixedDeltaTime inside a physics step
    static inline float unscaledDeltaTime = 0;
    static inline float unscaledTime = 0;
    static inline float fixedTime = 0;           // game time of the last physics step
    static inline float fixedDeltaTime = 0.02f;  // length of one physics step
    static inline float fixedUnscaledDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline float timeScale = 1;             // 0 stops game time and physics steps
    static inline float realtimeSinceStartup = 0;  // never scaled, never paused
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    // Wall-clock date as seconds since 1970 (UTC). Injectable so date-based expiry is testable.
    static int64_t Now();

    // The real-time clock (seconds, monotonic) and the wall clock, replaceable for headless runs.
    using Clock = std::function<double()>;
    static void SetRealtimeClock(Clock c);
    static void SetWallClock(std::function<int64_t()> c);
    static double ReadRealtimeClock();
    static void Reset();

    // The settings game code may change. Writes go through these, so the engine can keep the rest
    // read-only and refuse values it cannot step with.
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float step);
    static void SetMaximumDeltaTime(float seconds);
};

}  // namespace ls
