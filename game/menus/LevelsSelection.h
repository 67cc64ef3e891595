#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

namespace ls {

// The level selection screen and the level holder: the 30 Campaign levels, of which the unlocked ones can
// be played. Like the mode holder it sits on a root object kept across scene loads, replaced by the next
// level selection screen, so gameplay and the result screen read the level picked here.
class LevelsSelection : public Behaviour {
public:
    static constexpr int kLevelCount = 30;
    // Level buttons stand this far apart on the list; the list scrolls so the highest unlocked level is
    // in view, and never past the point where levels 27 to 30 are all on screen.
    static constexpr float kButtonSpacing = 220;
    static constexpr float kLastScroll = -5420;

    static inline Ref<LevelsSelection> instance;
    int CurrentLevel = 1;
    Ref<GameObject> levelContent;
    std::vector<Ref<Button>> levels;
    Ref<GameObject> Loading;
    std::shared_ptr<AudioClip> buttonSound;
    Ref<GameObject> levelClickPanel;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlayLevel(int LevelNo);
    void PlayGame();
    void back();
    void SetLevelSelectionInstance();
    void PlayUIButtonSound();

    // How far the list moves along x for U unlocked levels.
    static float ScrollFor(int unlocked);
    bool isLoading() const { return loading_; }

    template <class B>
    static void Describe(B& b) {
        b.Field("CurrentLevel", &LevelsSelection::CurrentLevel);
        b.Field("levelContent", &LevelsSelection::levelContent);
        b.Field("levels", &LevelsSelection::levels);
        b.Field("Loading", &LevelsSelection::Loading);
        b.Field("buttonSound", &LevelsSelection::buttonSound);
        b.Field("levelClickPanel", &LevelsSelection::levelClickPanel);
        b.Method("PlayLevel", &LevelsSelection::PlayLevel);
        b.Method("PlayGame", &LevelsSelection::PlayGame);
        b.Method("back", &LevelsSelection::back);
        b.Method("SetLevelSelectionInstance", &LevelsSelection::SetLevelSelectionInstance);
        b.Method("PlayUIButtonSound", &LevelsSelection::PlayUIButtonSound);
    }

private:
    int Unlocked() const;
    void ShowLevels(int unlocked);
    Routine LoadPlay();

    static inline Ref<LevelsSelection> kept_;
    bool loading_ = false;
};

}  // namespace ls
