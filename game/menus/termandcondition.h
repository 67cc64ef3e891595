#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ls {

// The terms screen, the first scene: shown for 3 seconds, then the splash screen.
class termandcondition : public Behaviour {
public:
    // Set by the main menu once it has asked for its interstitial in this run.
    static inline bool firstLaunch = false;
    float showSeconds = 3;

    void Start() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("showSeconds", &termandcondition::showSeconds);
    }

private:
    Routine ShowThenLeave();
};

}  // namespace ls
