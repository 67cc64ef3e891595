#pragma once
#include "engine/core/Component.h"

namespace ls {

// Skips what the shot cameras film: a tap, a click, a key or a pad button ends a kill-shot flight (its hit
// applied at once) or the action camera's window and slow motion; the view returns at time scale 1. The
// press that skips is eaten: the rifle does not fire on it, nor while it is held, only on a fresh press.
class KillCamSkipKit : public Behaviour {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // True when something was being filmed and has been ended.
    static bool Skip();

    // Asked by the input controller before it fires, with whether any of its fire inputs is held: true while
    // the press that skips (this frame, whichever of the two runs first, or an earlier frame) is held.
    static bool HoldsFire(bool fireHeld);

    template <class B>
    static void Describe(B& b) {
        b.Method("SkipNow", &KillCamSkipKit::SkipNow);
    }
    void SkipNow() { Skip(); }

private:
    static inline Ref<KillCamSkipKit> instance_;
    static inline bool pressEaten_ = false;
};

}  // namespace ls
