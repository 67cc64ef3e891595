#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace ls {

// On the player's dead body: swaps the body for a "Stuck" object's pose nearby, then ends the mode's play
// six seconds later.
class PlayerDeath : public Behaviour {
public:
    Ref<GameObject> hunterRagdoll;
    Ref<GameObject> deathCamera;

    void Start() override;
    void GameOver();

    template <class B>
    static void Describe(B& b) {
        b.Field("hunterRagdoll", &PlayerDeath::hunterRagdoll);
        b.Field("deathCamera", &PlayerDeath::deathCamera);
        b.Method("GameOver", &PlayerDeath::GameOver);
    }
};

}  // namespace ls
