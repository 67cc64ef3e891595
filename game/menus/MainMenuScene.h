/*
 * Holds the menu's links to scene objects and the handlers its buttons use, and lists both for the
 * reflection builder. Leaving for another scene goes through BeginLoad and LoadAfter, with
 * loading_ as the shared latch.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace ls {

// The main menu: coins and diamonds, the sound switch, the ways into play and into the weapon shop, the
// quit dialog, the privacy-policy link and the graphics buttons.
class MainMenuScene : public Behaviour {
public:
    Ref<GameObject> deviceInfo;
    // Both amounts are written once in Start, so a balance that changes while the menu is open
    // does not appear by itself.
    Ref<Text> coinsText;
    Ref<Text> diamondText;
    Ref<GameObject> soundoff;
    Ref<GameObject> soundon;
    Ref<GameObject> quitPanel;
    std::shared_ptr<AudioClip> buttonSound;
    // Shown by Start as long as the "firstPlay" preference is 0 or missing.
    Ref<GameObject> playButtonClickPanel;
    // Overlay raised by BeginLoad; no method of this class hides it again.
    Ref<GameObject> loading;
    // The page the privacy-policy button opens in the system browser.
    std::string privacyPolicyUrl = "https://longshot.example.org/privacy";

    void Start() override;

    void Play();
    // Loads "VehicleSelection", after two seconds where Play waits one.
    void GunSelection();
    void soundonfun();
    void soundoffun();
    // Opens the dialog that NoQuit closes; quit ends the application without checking that the
    // dialog is open.
    void QuitPanel();
    void NoQuit();
    void quit();
    void RateUs();
    void MoreApp();
    void PrivacyPolicy();
    void SetQuality();
    void SetGraphics(int id);
    void PlayButtonSound();

    // Turns true with the first accepted Play or GunSelection and stays so for this object's life.
    bool isLoading() const { return loading_; }

    // Members are registered under these strings, so a renamed member needs its entry here changed
    // as well. loading_ is left out, being state of the running menu.
    template <class B>
    static void Describe(B& b) {
        b.Field("deviceInfo", &MainMenuScene::deviceInfo);
        b.Field("coinsText", &MainMenuScene::coinsText);
        b.Field("diamondText", &MainMenuScene::diamondText);
        b.Field("soundoff", &MainMenuScene::soundoff);
        b.Field("soundon", &MainMenuScene::soundon);
        b.Field("quitPanel", &MainMenuScene::quitPanel);
        b.Field("buttonSound", &MainMenuScene::buttonSound);
        b.Field("playButtonClickPanel", &MainMenuScene::playButtonClickPanel);
        b.Field("loading", &MainMenuScene::loading);
        b.Field("privacyPolicyUrl", &MainMenuScene::privacyPolicyUrl);
        b.Method("Play", &MainMenuScene::Play);
        b.Method("GunSelection", &MainMenuScene::GunSelection);
        b.Method("soundonfun", &MainMenuScene::soundonfun);
        b.Method("soundoffun", &MainMenuScene::soundoffun);
        b.Method("QuitPanel", &MainMenuScene::QuitPanel);
        b.Method("NoQuit", &MainMenuScene::NoQuit);
        b.Method("quit", &MainMenuScene::quit);
        b.Method("RateUs", &MainMenuScene::RateUs);
        b.Method("MoreApp", &MainMenuScene::MoreApp);
        b.Method("PrivacyPolicy", &MainMenuScene::PrivacyPolicy);
        b.Method("SetQuality", &MainMenuScene::SetQuality);
        b.Method("SetGraphics", &MainMenuScene::SetGraphics);
        b.Method("PlayButtonSound", &MainMenuScene::PlayButtonSound);
    }

private:
    Routine FirstInterstitial();
    Routine LoadAfter(float seconds, std::string scene);
    void ShowSound(bool on);
    // Returns true just once per menu object; a caller may start its load only on true.
    bool BeginLoad();

    bool loading_ = false;
};

}  // namespace ls
