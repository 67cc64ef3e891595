#pragma once
#include "engine/core/Component.h"

namespace ls {

// The score keeper as the damage manager and the controller see it; the scoring rules come with the
// concrete keeper.
class ScoresManagerKit : public Behaviour {
public:
    virtual void AddScore(int score) = 0;
    // A kill: the creature's score, the distance of the killing shot and the hit zone code.
    virtual void AddScore(int score, float distance, int suffix) = 0;

    int Score = 0;
};

}  // namespace ls
