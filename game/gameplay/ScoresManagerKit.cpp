#include "game/gameplay/ScoresManagerKit.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameplayRules.h"

namespace ls {

void ScoresManagerKit::Awake() {
    instance = this;
}

void ScoresManagerKit::Start() {
    Score = 0;
    BestDistance = 0;
}

void ScoresManagerKit::Update() {
    if (showdistance && Time::time >= timeTemp + 3) showdistance = false;
}

void ScoresManagerKit::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void ScoresManagerKit::AddScore(int score) {
    Score = SaturatedAdd(Score, score);
}

void ScoresManagerKit::AddScore(int score, float distance, int suffix) {
    Score = SaturatedAdd(Score, KillPoints(score, distance));
    if (distance > BestDistance) BestDistance = distance;
    showdistance = true;
    timeTemp = Time::time;
    if (const char* label = HitLabel(suffix)) hitLabel = label;
}

LS_COMPONENT(ScoresManagerKit);

}  // namespace ls
