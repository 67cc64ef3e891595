#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace ls {

// Fires its event once in its life: at the first finger that comes down, or the first left click.
class SwipeChecker : public Behaviour {
public:
    Event onSwipeEvent;

    void Update() override;

    template <class B>
    static void Describe(B& b) {
        b.Field("onSwipeEvent", &SwipeChecker::onSwipeEvent);
    }

private:
    bool pressed = false;
};

}  // namespace ls
