#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace ls {

class DamageManagerKit;

// The plain head-up display: the player's health and the rifle's "Clip / ClipSize"; the game-over panel
// while there is no player.
class PlayerHUDKit : public Behaviour {
public:
    Ref<GameObject> Player;
    Ref<GameObject> GameOver;
    Ref<Text> HPtext;
    Ref<Text> AmmoText;
    Ref<Text> ScoreText;  // the play's score, when the HUD has a place for it

    void Start() override;
    void Update() override;
    void Tryagain();
    void Quit();

    template <class B>
    static void Describe(B& b) {
        b.Field("Player", &PlayerHUDKit::Player);
        b.Field("GameOver", &PlayerHUDKit::GameOver);
        b.Field("HPtext", &PlayerHUDKit::HPtext);
        b.Field("AmmoText", &PlayerHUDKit::AmmoText);
        b.Field("ScoreText", &PlayerHUDKit::ScoreText);
        b.Method("Tryagain", &PlayerHUDKit::Tryagain);
        b.Method("Quit", &PlayerHUDKit::Quit);
    }

private:
    void TakePlayer();
    Ref<DamageManagerKit> damage_;
    // The texts are rewritten only when a number changes.
    int shownHp_ = -1;
    int shownClip_ = -1;
    int shownClipSize_ = -1;
    int shownScore_ = -1;
};

}  // namespace ls
