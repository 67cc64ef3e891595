#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/creatures/CreatureOf.h"

namespace ls {

class CivilianAI;

// A trigger on a vehicle's road: a vehicle driven as a civilian that enters it brakes to a stop (or is
// swapped for its stopped model), and its tyres spin down.
class JeepStopper : public Behaviour {
public:
    Ref<GameObject> ReplacementModel;
    bool replaceOnStop = false;
    std::vector<Ref<GameObject>> tyres;
    bool tyreRotationStop = false;
    float next = 0;

    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    Routine Brake(Ref<CivilianAI> mover);

    template <class B>
    static void Describe(B& b) {
        b.Field("ReplacementModel", &JeepStopper::ReplacementModel);
        b.Field("replaceOnStop", &JeepStopper::replaceOnStop);
        b.Field("tyres", &JeepStopper::tyres);
        b.Field("tyreRotationStop", &JeepStopper::tyreRotationStop);
        b.Field("next", &JeepStopper::next);
    }

private:
    CreatureSet entered_;
};

// One braking step: 10 less, never below 0.
float BrakedSpeed(float speed);

}  // namespace ls
