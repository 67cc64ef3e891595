#include "engine/core/Time.h"

#include <chrono>

namespace ls {

namespace {
Time::Clock& RealClock() {
    static Time::Clock c;
    return c;
}
std::function<int64_t()>& WallClock() {
    static std::function<int64_t()> c;
    return c;
}
double SteadySeconds() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}
}  // namespace

int64_t Time::Now() {
    if (WallClock()) return WallClock()();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void Time::SetRealtimeClock(Clock c) {
    RealClock() = std::move(c);
}
void Time::SetWallClock(std::function<int64_t()> c) {
    WallClock() = std::move(c);
}
double Time::ReadRealtimeClock() {
    return RealClock() ? RealClock()() : SteadySeconds();
}

void Time::SetTimeScale(float scale) {
    timeScale = scale > 0 ? scale : 0;
}
void Time::SetFixedDeltaTime(float step) {
    if (step > 0) fixedDeltaTime = step;
}
void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0) maximumDeltaTime = seconds;
}

void Time::Reset() {
    time = deltaTime = unscaledDeltaTime = unscaledTime = fixedTime = 0;
    fixedDeltaTime = fixedUnscaledDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    timeScale = 1;
    realtimeSinceStartup = 0;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace ls
