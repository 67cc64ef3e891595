/*
 * Opens the buttons of the levels reached, scrolls the list to them and carries a pick from
 * PlayLevel through PlayGame to LoadPlay. The first accepted play or return sets loading_, which
 * is not cleared, so later presses do nothing. kept_ marks the one screen that survives scene
 * loads.
 */
#include "game/menus/LevelsSelection.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/MenuKit.h"
#include "game/state/SingleClass.h"

namespace ls {

void LevelsSelection::Awake() {
    instance = this;
    menu::RefreshInternet();
}

void LevelsSelection::Start() {
    // Holders made by code that never start (a gameplay scene played alone) stay with their scene.
    if (kept_ && kept_.get() != this) Destroy(kept_->gameObject());
    kept_ = this;
    SetLevelSelectionInstance();
    DontDestroyOnLoad(gameObject());
    const int unlocked = Unlocked();
    ShowLevels(unlocked);
    if (GameObject* content = levelContent.get())
        if (auto* rect = content->GetComponent<RectTransform>())
            rect->anchoredPosition.x += ScrollFor(unlocked);
    if (PlayerPrefs::GetInt("firstPlay", 0) == 0) menu::Show(levelClickPanel, true);
}

// Both references are compared first, so a replaced screen that goes after its successor took over
// does not clear the successor's entries.
void LevelsSelection::OnDestroy() {
    if (instance.get() == this) instance.reset();
    if (kept_.get() == this) kept_.reset();
}

// Without a holder, level 1 alone is open.
int LevelsSelection::Unlocked() const {
    const SingleClass* holder = SingleClass::Instance.get();
    return holder ? holder->data.levelsUnlocked : 1;
}

void LevelsSelection::ShowLevels(int unlocked) {
    // Limited to the buttons present: 30 unlocked with 28 buttons opens 28.
    const int shown = std::min<int>(unlocked, static_cast<int>(levels.size()));
    for (int i = 0; i < shown; ++i) {
        Button* b = levels[i].get();
        if (!b) continue;
        b->interactable = true;
        Transform* t = b->transform();
        // Child 2 is hidden on each unlocked button, while child 0 shows just on the highest one:
        // with 5 unlocked, that is index 4.
        if (t->childCount() > 2) t->GetChild(2)->gameObject()->SetActive(false);
        if (i + 1 == unlocked && t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(true);
    }
}

float LevelsSelection::ScrollFor(int unlocked) {
    // One button spacing per level past the third: 4 gives 660 - 880 = -220 and 26 gives 660 -
    // 5720 = -5060; from 27 on the end position holds.
    if (unlocked <= 3) return 0;
    if (unlocked >= 27) return kLastScroll;
    return 660 - kButtonSpacing * static_cast<float>(unlocked);
}

void LevelsSelection::PlayLevel(int LevelNo) {
    // A locked level's button does nothing, not even change the level a later play would take.
    if (loading_ || LevelNo < 1 || LevelNo > Unlocked()) return;
    CurrentLevel = LevelNo;
    PlayUIButtonSound();
    PlayGame();
}

void LevelsSelection::PlayGame() {
    if (loading_ || Unlocked() < CurrentLevel) return;
    PlayUIButtonSound();
    loading_ = true;
    menu::Show(Loading, true);
    StartCoroutine(LoadPlay());
}

// The load starts about two seconds after the press, with the interstitial halfway.
Routine LevelsSelection::LoadPlay() {
    co_await WaitForSeconds(1);
    menu::ShowInterstitial();
    co_await WaitForSeconds(1);
    SceneManager::LoadSceneAsync("GameplayScene");
}

void LevelsSelection::back() {
    if (loading_) return;
    loading_ = true;
    menu::Show(Loading, true);
    SceneManager::LoadSceneAsync("ModeSelection");
    PlayUIButtonSound();
}

void LevelsSelection::SetLevelSelectionInstance() {
    instance = this;
}

void LevelsSelection::PlayUIButtonSound() {
    menu::PlayClick(*this, buttonSound);
}

LS_COMPONENT(LevelsSelection);

}  // namespace ls
