/*
 * Holds the replaceable clocks behind Time and the checked setters for its settings. An empty
 * clock function means the system's own clock, so setting {} brings the default back.
 */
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
    // The first call fixes zero: default real time counts from the first read, not from process
    // start.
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
    // NaN fails the comparison as well and becomes 0.
    state_.timeScale = scale > 0 ? scale : 0;
}
void Time::SetFixedDeltaTime(float step) {
    if (step > 0) state_.fixedDeltaTime = step;
}
void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0) state_.maximumDeltaTime = seconds;
}

void Time::SetMaximumPhysicsSteps(int steps) {
    if (steps >= 1) state_.maximumPhysicsSteps = steps;
}

void Time::Reset() {
    // Overwritten in place, so the public references stay valid; the two clocks are not touched.
    state_ = detail::TimeState{};
}

}  // namespace ls
