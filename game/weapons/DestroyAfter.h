#pragma once
#include "engine/core/Component.h"

namespace ls {

// Destroys its object `Delay` seconds of game time after it was added. Unlike a scheduled destruction it
// can be moved later or called off (disable it), which a kill-shot bullet needs, and the object keeps
// receiving its contacts until then. A `Delay` of 0 or less
// arms nothing.
class DestroyAfter : public Behaviour {
public:
    float Delay = 0;

    void Update() override;
    // Adds a timer to `obj`, or brings an existing one's deadline forward to `delay` from now.
    static DestroyAfter* Schedule(GameObject* obj, float delay);
    float remaining() const { return Delay - elapsed; }
    // Sets the deadline `delay` seconds from now.
    void Restart(float delay);

    template <class B>
    static void Describe(B& b) {
        b.Field("Delay", &DestroyAfter::Delay);
        b.Field("elapsed", &DestroyAfter::elapsed);
    }

private:
    float elapsed = 0;
};

}  // namespace ls
