#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/ModeType.h"

namespace ls {

// The description a mode shows in the confirmation panel.
struct SelectedModes {
    std::string modeDesc;

    template <class B>
    static void Describe(B& b) {
        b.Field("modeDesc", &SelectedModes::modeDesc);
    }
};

// The mode selection screen and the mode holder: Campaign, and Hunter and Survival once unlocked by
// Campaign progress or by three rewarded ads each. The holder sits on a root object kept across scene
// loads, so the play's scenes read the chosen mode; the next mode selection screen replaces it.
class ModesSelection : public Behaviour {
public:
    static inline Ref<ModesSelection> instance;
    ModeType modeType = ModeType::Campaign;
    std::vector<SelectedModes> selectedModes;
    Ref<Button> hunterButton;
    Ref<Button> survivalButton;
    Ref<Text> huntingModeAdsText;
    Ref<Text> survivalModeAdsText;
    Ref<Text> selectPanelText;
    Ref<GameObject> selectPanel;
    Ref<GameObject> Loading;
    std::shared_ptr<AudioClip> buttonSound;
    Ref<GameObject> campaignClickPanel;
    Ref<GameObject> huntingLock;
    Ref<GameObject> huntingUnlock;
    Ref<GameObject> survivalLock;
    Ref<GameObject> survivalUnlock;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SelectCampaign();
    void SelectHunterMode();
    void SelectSurvivalMode();
    void Select();
    // The confirmation panel's cancel: back to the three modes.
    void CancelSelect();
    void BackBtn();
    void HuntingModeShowRewardAd();
    void SurvivalModeShowRewardAd();
    void HuntingModeRewardGiven();
    void SurvivalModeRewardGiven();

    // Once a scene load has started, the holder ignores every press.
    bool isLoading() const { return loading_; }

    template <class B>
    static void Describe(B& b) {
        b.Field("modeType", &ModesSelection::modeType);
        b.Field("selectedModes", &ModesSelection::selectedModes);
        b.Field("hunterButton", &ModesSelection::hunterButton);
        b.Field("survivalButton", &ModesSelection::survivalButton);
        b.Field("huntingModeAdsText", &ModesSelection::huntingModeAdsText);
        b.Field("survivalModeAdsText", &ModesSelection::survivalModeAdsText);
        b.Field("selectPanelText", &ModesSelection::selectPanelText);
        b.Field("selectPanel", &ModesSelection::selectPanel);
        b.Field("Loading", &ModesSelection::Loading);
        b.Field("buttonSound", &ModesSelection::buttonSound);
        b.Field("campaignClickPanel", &ModesSelection::campaignClickPanel);
        b.Field("huntingLock", &ModesSelection::huntingLock);
        b.Field("huntingUnlock", &ModesSelection::huntingUnlock);
        b.Field("survivalLock", &ModesSelection::survivalLock);
        b.Field("survivalUnlock", &ModesSelection::survivalUnlock);
        b.Method("SelectCampaign", &ModesSelection::SelectCampaign);
        b.Method("SelectHunterMode", &ModesSelection::SelectHunterMode);
        b.Method("SelectSurvivalMode", &ModesSelection::SelectSurvivalMode);
        b.Method("Select", &ModesSelection::Select);
        b.Method("CancelSelect", &ModesSelection::CancelSelect);
        b.Method("BackBtn", &ModesSelection::BackBtn);
        b.Method("HuntingModeShowRewardAd", &ModesSelection::HuntingModeShowRewardAd);
        b.Method("SurvivalModeShowRewardAd", &ModesSelection::SurvivalModeShowRewardAd);
        b.Method("HuntingModeRewardGiven", &ModesSelection::HuntingModeRewardGiven);
        b.Method("SurvivalModeRewardGiven", &ModesSelection::SurvivalModeRewardGiven);
    }

private:
    struct ModeLook {
        Ref<Button>* button;
        Ref<Text>* adsText;
        Ref<GameObject>* lock;
        Ref<GameObject>* unlock;
    };
    ModeLook Look(ModeType mode);
    void ShowLock(ModeType mode, int watchedAds, bool unlocked);
    void PlayClicks();
    void Choose(ModeType mode, size_t description);
    void RewardGiven(ModeType mode);
    void Load(const std::string& scene);
    Routine ConfirmAndPlay();

    static inline Ref<ModesSelection> kept_;
    bool loading_ = false;
};

}  // namespace ls
