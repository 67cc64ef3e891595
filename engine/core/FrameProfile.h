#pragma once
#include <chrono>

namespace ls {

// What one frame spent, phase by phase (microseconds of the steady clock), and what it made and unmade:
// enough to tell what ran in a slow frame. The phases follow the frame's order (World).
struct FrameProfile {
    enum Phase {
        Queue,
        Starts,
        FixedUpdate,
        Physics,
        Update,
        AfterUpdate,
        Late,
        Render,
        Gui,
        End,
        SceneLoad,
        kPhases
    };
    float micros[kPhases] = {};
    int physicsSteps = 0;
    int starts = 0;     // Start hooks run
    int copies = 0;     // Instantiate calls (object trees copied)
    int destroyed = 0;  // object trees and components destroyed
    static const char* PhaseName(int phase);
    float TotalMicros() const;
};

// Times the frame's phases one after the other: each lap ends the phase running and starts the next.
class PhaseClock {
public:
    explicit PhaseClock(FrameProfile& p) : profile_(p), mark_(Clock::now()) {}
    void Lap(FrameProfile::Phase phase) {
        const Clock::time_point now = Clock::now();
        profile_.micros[phase] += std::chrono::duration<float, std::micro>(now - mark_).count();
        mark_ = now;
    }
    void Restart() { mark_ = Clock::now(); }

private:
    using Clock = std::chrono::steady_clock;
    FrameProfile& profile_;
    Clock::time_point mark_;
};

}  // namespace ls
