// The application's state as the game hears it: minimised, focused, covered by a full-screen overlay, held.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace ls {

void World::SetMinimised(bool minimised) {
    minimised_ = minimised;
    UpdateApplicationState();
}
void World::SetWindowFocus(bool focused) {
    windowFocused_ = focused;
    UpdateApplicationState();
}
void World::SetCoveredByOverlay(bool covered) {
    covered_ = covered;
    UpdateApplicationState();
}

void World::SetHeld(bool held) {
    if (held) {
        held_ = true;
        releasePending_ = false;
    } else if (held_) {
        releasePending_ = true;  // the rest of this frame stays held (see EndHoldAtFrameEnd)
    }
}

void World::EndHoldAtFrameEnd() {
    holdJustEnded_ = false;
    if (!releasePending_) return;
    releasePending_ = false;
    held_ = false;
    holdJustEnded_ = true;
}

void World::UpdateApplicationState() {
    const bool paused = minimised_ || covered_;
    const bool focused = windowFocused_ && !covered_;
    // Going away the focus goes first; coming back the pause ends first.
    if (focused_ && !focused) DispatchApplicationHook(Hook::OnApplicationFocus, focused_ = false);
    if (paused_ != paused) DispatchApplicationHook(Hook::OnApplicationPause, paused_ = paused);
    if (!focused_ && focused) DispatchApplicationHook(Hook::OnApplicationFocus, focused_ = true);
}

void World::DispatchApplicationHook(Hook hook, bool value) {
    // By index: a hook may create objects (they hear the next change) or destroy them (end of frame).
    const size_t n = objects_.size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* go = objects_[i].get();
        if (go->dead_) continue;
        for (size_t k = 0; k < go->components_.size(); ++k) {
            auto* b = dynamic_cast<Behaviour*>(go->components_[k].get());
            if (!b || !b->live_ || b->dead_ || !b->type_->Has(hook)) continue;
            if (hook == Hook::OnApplicationPause)
                b->OnApplicationPause(value);
            else
                b->OnApplicationFocus(value);
        }
    }
}

}  // namespace ls
