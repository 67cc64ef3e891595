/*
 * Sets up the menu from stored preferences and the player's holder, then answers its buttons. Play
 * and GunSelection both pass through BeginLoad, so one of them at most gets to start LoadAfter.
 * The two sound handlers write the "sound" preference that Start reads on the next visit.
 */
#include "game/menus/MainMenuScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"
#include "game/menus/MenuKit.h"
#include "game/menus/termandcondition.h"
#include "game/state/SingleClass.h"

namespace ls {

void MainMenuScene::Start() {
    // The time scale is global, so a value left by the previous scene would otherwise still apply
    // here.
    Time::SetTimeScale(1);
    Application::targetFrameRate = -1;
    // The preference is stored as a mute flag: 1 means silent, and a missing entry counts as 0,
    // sound on.
    const bool soundOn = PlayerPrefs::GetInt("sound", 0) != 1;
    AudioListener::volume = soundOn ? 1.0f : 0.0f;
    ShowSound(soundOn);
    // FirstInterstitial sets this flag after its request, so later visits to the menu skip it.
    if (!termandcondition::firstLaunch) StartCoroutine(FirstInterstitial());
    if (PlayerPrefs::GetInt("firstPlay", 0) == 0) menu::Show(playButtonClickPanel, true);
    Screen::sleepTimeout = SleepTimeout::NeverSleep;
    menu::RefreshInternet();
    if (const SingleClass* holder = SingleClass::Instance.get()) {
        menu::SetText(coinsText, std::to_string(holder->data.balance));
        menu::SetText(diamondText, std::to_string(holder->data.Diamonds));
    }
}

Routine MainMenuScene::FirstInterstitial() {
    co_await WaitForSeconds(1);
    menu::RequestInterstitial();
    termandcondition::firstLaunch = true;
}

// The two objects show crosswise: soundoff while sound is on, soundon while it is off.
void MainMenuScene::ShowSound(bool on) {
    menu::Show(soundoff, on);
    menu::Show(soundon, !on);
}

void MainMenuScene::soundonfun() {
    PlayButtonSound();
    AudioListener::volume = 1;
    ShowSound(true);
    PlayerPrefs::SetInt("sound", 0);
}

void MainMenuScene::soundoffun() {
    PlayButtonSound();
    AudioListener::volume = 0;
    ShowSound(false);
    PlayerPrefs::SetInt("sound", 1);
}

// The first press wins: a second tap while the overlay is up starts no second load.
bool MainMenuScene::BeginLoad() {
    if (loading_) return false;
    loading_ = true;
    menu::Show(loading, true);
    return true;
}

void MainMenuScene::Play() {
    // Tested before the click sound, so an ignored tap is silent too.
    if (loading_) return;
    PlayButtonSound();
    if (BeginLoad()) StartCoroutine(LoadAfter(1, "ModeSelection"));
}

void MainMenuScene::GunSelection() {
    if (loading_) return;
    PlayButtonSound();
    if (BeginLoad()) StartCoroutine(LoadAfter(2, "VehicleSelection"));
}

// The name is taken by value because the coroutine still needs it after the wait, when a string
// passed by reference could be gone.
Routine MainMenuScene::LoadAfter(float seconds, std::string scene) {
    co_await WaitForSeconds(seconds);
    SceneManager::LoadSceneAsync(scene);
}

void MainMenuScene::QuitPanel() {
    PlayButtonSound();
    menu::Show(quitPanel, true);
}

void MainMenuScene::NoQuit() {
    PlayButtonSound();
    menu::Show(quitPanel, false);
}

void MainMenuScene::quit() {
    PlayButtonSound();
    Application::Quit();
}

void MainMenuScene::RateUs() {
    PlayButtonSound();
}

void MainMenuScene::MoreApp() {
    PlayButtonSound();
}

void MainMenuScene::PrivacyPolicy() {
    Application::OpenURL(privacyPolicyUrl);
}

// Writes the system memory size into the text under deviceInfo; the quality level is changed in
// SetGraphics.
void MainMenuScene::SetQuality() {
    if (GameObject* info = deviceInfo.get())
        if (Text* t = info->GetComponentInChildren<Text>(true))
            t->text = "RAM : " + std::to_string(SystemInfo::systemMemorySize());
}

// The id is not the level itself: 2 selects level 3 and 1 selects level 1, while other ids leave
// the setting alone.
void MainMenuScene::SetGraphics(int id) {
    if (id == 2)
        QualitySettings::SetQualityLevel(3);
    else if (id == 1)
        QualitySettings::SetQualityLevel(1);
}

void MainMenuScene::PlayButtonSound() {
    menu::PlayClick(*this, buttonSound);
}

LS_COMPONENT(MainMenuScene);

}  // namespace ls
