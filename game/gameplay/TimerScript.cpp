/*
 * Counts seconds while running is set, and StopTimer hands the result to the game scene.
 */
#include "game/gameplay/TimerScript.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/GameplayRules.h"

namespace ls {

void TimerScript::Update() {
    if (!running) return;
    if (Time::time > next) {
        ++timer;
        // With next at 5, a frame at 5.02 counts one and moves next to 6.02.
        next = Time::time + 1;
    }
    if (Text* t = timerText.get()) t->text = TimeText(timer);
}

void TimerScript::RunTimer() {
    running = true;
}

void TimerScript::StopTimer() {
    running = false;
    // The text on screen is reported when there is one.
    const Text* t = timerText.get();
    if (GamePlayScene* game = GamePlayScene::instance.get())
        game->TimerStopped(static_cast<float>(timer), t ? t->text : TimeText(timer));
}

LS_COMPONENT(TimerScript);

}  // namespace ls
