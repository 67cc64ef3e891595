/*
 * Copies health, ammunition and score into their texts by polling each frame. While the player
 * reference is empty, Update searches by tag, shows the game-over panel and returns early; the
 * next frame that starts with a player hides the panel again.
 */
#include "game/gameplay/PlayerHUDKit.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/creatures/DamageManagerKit.h"
#include "game/gameplay/ScoresManagerKit.h"
#include "game/weapons/GunKit.h"

namespace ls {

void PlayerHUDKit::Start() {
    if (!Player) Player = GameObject::FindWithTag("Player");
    TakePlayer();
}

// Must run after each change of Player, since Update reads health through the cached damage_ and
// not through the player object.
void PlayerHUDKit::TakePlayer() {
    GameObject* p = Player.get();
    damage_ = p ? p->GetComponent<DamageManagerKit>() : nullptr;
}

void PlayerHUDKit::Update() {
    GameObject* p = Player.get();
    if (!p) {
        Player = GameObject::FindWithTag("Player");
        // A player found here fills the texts from the next frame on, as this one still ends with
        // the panel shown.
        TakePlayer();
        Cursor::lockState = CursorLockMode::None;
        Cursor::visible = true;
        if (GameObject* over = GameOver.get()) over->SetActive(true);
        return;
    }
    if (Text* hp = HPtext.get(); hp && damage_ && damage_->hp != shownHp_) {
        shownHp_ = damage_->hp;
        hp->text = std::to_string(shownHp_);
    }
    if (Text* ammo = AmmoText.get()) {
        // The gun is looked up anew each frame, so the text follows a weapon change; a clip of 5
        // in a size of 10 reads "5 / 10".
        if (const GunKit* gun = p->GetComponentInChildren<GunKit>();
            gun && (gun->Clip != shownClip_ || gun->ClipSize != shownClipSize_)) {
            shownClip_ = gun->Clip;
            shownClipSize_ = gun->ClipSize;
            ammo->text = std::to_string(shownClip_) + " / " + std::to_string(shownClipSize_);
        }
    }
    if (const ScoresManagerKit* scores = ScoresManagerKit::instance.get())
        if (Text* score = ScoreText.get(); score && scores->Score != shownScore_) {
            shownScore_ = scores->Score;
            score->text = std::to_string(shownScore_);
        }
    if (GameObject* over = GameOver.get(); over && over->activeSelf()) over->SetActive(false);
}

void PlayerHUDKit::Tryagain() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void PlayerHUDKit::Quit() {
    Application::Quit();
}

LS_COMPONENT(PlayerHUDKit);

}  // namespace ls
