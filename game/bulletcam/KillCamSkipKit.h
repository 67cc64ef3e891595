#pragma once
#include "engine/core/Component.h"

namespace ls {

// Skips what the shot cameras film: a tap, a click, a key or a pad button ends a kill-shot flight (its hit
// applied at once) or the action camera's window and slow motion; the view returns at time scale 1.
class KillCamSkipKit : public Behaviour {
public:
    void Update() override;

    // True when something was being filmed and has been ended.
    static bool Skip();

    template <class B>
    static void Describe(B& b) {
        b.Method("SkipNow", &KillCamSkipKit::SkipNow);
    }
    void SkipNow() { Skip(); }
};

}  // namespace ls
