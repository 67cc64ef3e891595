#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace ls {

// The Survival timer: whole seconds of game time while running, shown as "hh:mm:ss".
class TimerScript : public Behaviour {
public:
    Ref<Text> timerText;
    int timer = 0;
    float next = 1.0f;
    bool running = false;

    void Update() override;
    void RunTimer();
    // Stops counting and reports the count and its text to the gameplay controller.
    void StopTimer();

    template <class B>
    static void Describe(B& b) {
        b.Field("timerText", &TimerScript::timerText);
        b.Field("timer", &TimerScript::timer);
        b.Field("next", &TimerScript::next);
        b.Field("running", &TimerScript::running);
        b.Method("RunTimer", &TimerScript::RunTimer);
        b.Method("StopTimer", &TimerScript::StopTimer);
    }
};

}  // namespace ls
