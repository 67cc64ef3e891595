#pragma once
#include <cstdint>
#include <functional>

namespace ls {

class World;

namespace detail {
// The values of Time, written only by the engine's frame.
struct TimeState {
    float time = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float unscaledTime = 0;
    float fixedTime = 0;
    float fixedDeltaTime = 0.02f;
    float fixedUnscaledDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1;
    float realtimeSinceStartup = 0;
    int frameCount = 0;
    bool inFixedTimeStep = false;
    int maximumPhysicsSteps = 5;  // per frame; time past them carries to the next frames
};
}  // namespace detail

// Game time and real time. The engine advances these once per frame; everyone else reads them
// (`Time::deltaTime` reads as a float) and changes the three settings game code may change only through
// SetTimeScale, SetFixedDeltaTime and SetMaximumDeltaTime.
class Time {
    static inline detail::TimeState state_;
    friend class World;

public:
    static inline const float& time = state_.time;            // scaled game seconds since start
    static inline const float& deltaTime = state_.deltaTime;  // scaled; fixedDeltaTime inside a physics step
    static inline const float& unscaledDeltaTime = state_.unscaledDeltaTime;
    static inline const float& unscaledTime = state_.unscaledTime;
    static inline const float& fixedTime = state_.fixedTime;            // game time of the last physics step
    static inline const float& fixedDeltaTime = state_.fixedDeltaTime;  // length of one physics step
    static inline const float& fixedUnscaledDeltaTime = state_.fixedUnscaledDeltaTime;
    static inline const float& maximumDeltaTime = state_.maximumDeltaTime;
    static inline const float& timeScale = state_.timeScale;  // 0 stops game time and physics steps
    static inline const float& realtimeSinceStartup = state_.realtimeSinceStartup;  // never scaled or paused
    static inline const int& frameCount = state_.frameCount;
    static inline const bool& inFixedTimeStep = state_.inFixedTimeStep;

    // Wall-clock date as seconds since 1970 (UTC). Injectable so date-based expiry is testable.
    static int64_t Now();

    // The real-time clock (seconds, monotonic) and the wall clock, replaceable for headless runs.
    using Clock = std::function<double()>;
    static void SetRealtimeClock(Clock c);
    static void SetWallClock(std::function<int64_t()> c);
    static double ReadRealtimeClock();
    // Every value back to its default (a new World).
    static void Reset();

    // The settings game code may change, refusing values the engine cannot step with: a negative time
    // scale reads as 0; a step or longest frame of 0 or less (or not a number) is ignored.
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float step);
    static void SetMaximumDeltaTime(float seconds);

    // Physics steps one frame runs at most: after a hitch (or in slow motion with a short step) the time
    // left over is carried to the next frames instead of stepping many times at once. At least 1.
    static inline const int& maximumPhysicsSteps = state_.maximumPhysicsSteps;
    static void SetMaximumPhysicsSteps(int steps);
};

}  // namespace ls
