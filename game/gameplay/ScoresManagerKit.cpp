/*
 * Adds up the play's score and, for a kill, also records the distance and label and sends the game
 * scene a debrief. The shorter AddScore touches the total alone. Update ends the display period
 * that a kill opens.
 */
#include "game/gameplay/ScoresManagerKit.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/bulletcam/AS_SniperKit.h"
#include "game/bulletcam/Environment.h"
#include "game/gameplay/GamePlayScene.h"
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
    // A kill at 10 s shows until 13 s; another at 12 s moves the end to 15 s.
    if (showdistance && Time::time >= timeTemp + 3) showdistance = false;
}

void ScoresManagerKit::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void ScoresManagerKit::AddScore(int score) {
    Score = SaturatedAdd(Score, score);
}

void ScoresManagerKit::AddScore(int score, float distance, int suffix) {
    // Worked out once, so the total and the debrief use the same points.
    const int points = KillPoints(score, distance);
    Score = SaturatedAdd(Score, points);
    ShowDebrief(distance, suffix, points);
    if (distance > BestDistance) BestDistance = distance;
    showdistance = true;
    timeTemp = Time::time;
    // A zone without a label leaves the previous label in place.
    if (const char* label = HitLabel(suffix)) hitLabel = label;
}

// The debrief of a kill: the figures of a rifle bullet over the kill's distance, with the scene's wind
// across the player's line of sight.
void ScoresManagerKit::ShowDebrief(float distance, int suffix, int points) const {
    GamePlayScene* game = GamePlayScene::instance.get();
    if (!game) return;
    float crosswind = 0;
    if (const Environment* env = AS_SniperKit::Environment.get()) {
        Vector3 across(1, 0, 0);
        if (GameObject* cam = game->fpsCamera.get()) across = cam->transform()->right();
        // Flattened so that just the level part of the wind counts: with right at (1, 0, 0), a
        // wind of (3, 0, 4) gives a crosswind of 3.
        across.y = 0;
        if (across.sqrMagnitude() > 0) crosswind = Vector3::Dot(env->WindSpeed, across.normalized());
    }
    const ShotFigures f = ShotDebriefFigures(distance, muzzleVelocity, Physics::gravity().y, crosswind);
    game->ShowShotDebrief(distance, suffix, f.drop, f.drift, f.flightTime, points);
}

LS_COMPONENT(ScoresManagerKit);

}  // namespace ls
