#pragma once
#include <string>

#include "engine/core/Component.h"

namespace ls {

// The score keeper of a play: points from pop-ups and kills, the longest kill, and the three seconds after
// a kill during which the kill's distance and label are shown.
class ScoresManagerKit : public Behaviour {
public:
    static inline Ref<ScoresManagerKit> instance;

    int Score = 0;
    float BestDistance = 0;
    bool showdistance = false;
    float timeTemp = 0;
    std::string hitLabel;        // label of the last kill's zone ("Head shot", ...)
    float muzzleVelocity = 790;  // of the rifles' bullets, for the shot debrief's figures

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual void AddScore(int score);
    // A kill: the creature's score, the distance of the killing shot and the hit zone code.
    virtual void AddScore(int score, float distance, int suffix);

    template <class B>
    static void Describe(B& b) {
        b.Field("Score", &ScoresManagerKit::Score);
        b.Field("BestDistance", &ScoresManagerKit::BestDistance);
        b.Field("showdistance", &ScoresManagerKit::showdistance);
        b.Field("timeTemp", &ScoresManagerKit::timeTemp);
        b.Field("hitLabel", &ScoresManagerKit::hitLabel);
        b.Field("muzzleVelocity", &ScoresManagerKit::muzzleVelocity);
    }

private:
    void ShowDebrief(float distance, int suffix, int points) const;
};

}  // namespace ls
