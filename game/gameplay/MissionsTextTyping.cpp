/*
 * Fills the mission panel with the text for the current mode and starts the level when OK is
 * pressed. Awake sets the Hunter and Survival texts directly, while a Campaign briefing comes from
 * TypeStory a frame later. The ok method restores time, starts the level and destroys the panel.
 */
#include "game/gameplay/MissionsTextTyping.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/menus/LevelsSelection.h"
#include "game/menus/ModesSelection.h"

namespace ls {

void MissionsTextTyping::Awake() {
    const ModesSelection* modes = ModesSelection::instance.get();
    // Without a ModesSelection the panel acts as in Campaign.
    const ModeType mode = modes ? modes->modeType : ModeType::Campaign;
    Text* t = txt.get();
    if (!t) return;
    switch (mode) {
        case ModeType::Campaign:
            StartCoroutine(TypeStory());
            break;
        case ModeType::Hunter:
            t->text = "Hunt all the dinosaurs shown in the <color=blue>objectives</color>";
            break;
        case ModeType::Survival:
            t->text = "Try to survive from the attacking dinosaurs for the longest time possible";
            break;
    }
}

// One frame later, the whole briefing at once (a frame passes at time scale 0 as well). A level without
// a briefing leaves the text as it is.
Routine MissionsTextTyping::TypeStory() {
    co_await NextFrame();
    const LevelsSelection* levels = LevelsSelection::instance.get();
    const GamePlayScene* game = GamePlayScene::instance.get();
    // The selected level wins, then the controller's debuglevel, then level 1.
    const int level = levels ? levels->CurrentLevel : (game ? game->debuglevel : 1);
    const int i = level - 1;
    if (i < 0 || i >= static_cast<int>(story.size())) co_return;
    // The text is fetched again because it may have gone during the wait, and the briefing is
    // added to what it already shows.
    if (Text* t = txt.get()) t->text += story[i];
}

void MissionsTextTyping::Start() {
    if (PlayerPrefs::GetInt("firstPlay") == 0)
        if (GameObject* arrow = arrowForObjective.get()) arrow->SetActive(true);
}

void MissionsTextTyping::ok() {
    if (pressed_) return;
    // Set before anything else, so a second press cannot reach StartLevel again.
    pressed_ = true;
    Time::SetTimeScale(1);
    if (GamePlayScene* game = GamePlayScene::instance.get()) {
        game->IsPause = false;
        game->StartLevel();
    }
    Destroy(gameObject());
}

LS_COMPONENT(MissionsTextTyping);

}  // namespace ls
