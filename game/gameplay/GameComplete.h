#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ls {

// The result screen's controller. The gameplay scene hands the outcome and the play's score over through
// the static members, since it is gone when the result screen starts. It pays the reward into the
// progress record, unlocks the next level, offers the doubled reward for a rewarded ad and leads on.
class GameComplete : public Behaviour {
public:
    static inline Ref<GameComplete> Instance;
    static inline bool leveldone = false;
    static inline bool levelfail = false;
    static inline int Score = 0;

    Ref<GameObject> LevelcompleteDialouge;
    Ref<GameObject> LevelfailedDialouge;
    int LevelReward = 0;
    int diamondReward = 0;
    int bulletReward = 0;
    int totalEarning = 0;
    Ref<Text> LevelRewardText;
    Ref<Text> diamondrewardText;
    Ref<Text> bulletRewardText;
    Ref<Text> totalEarningText;
    Ref<GameObject> doubleRewardButton;
    Ref<GameObject> nextbutton;
    Ref<GameObject> Loading;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LevelComplete();
    void LevelFailed();
    void ShowAdForDoubleReward();
    void DoubleReward();
    void NextLevel();
    void Restart();
    void VehicleSelection();
    void mainmenu();

    bool rewardDoubled() const { return doubled_; }
    // The outcome this screen took over from the flags and paid.
    bool paidCompletion() const { return paidCompletion_; }
    bool paidFailure() const { return paidFailure_; }

    template <class B>
    static void Describe(B& b) {
        b.Field("LevelcompleteDialouge", &GameComplete::LevelcompleteDialouge);
        b.Field("LevelfailedDialouge", &GameComplete::LevelfailedDialouge);
        b.Field("LevelReward", &GameComplete::LevelReward);
        b.Field("diamondReward", &GameComplete::diamondReward);
        b.Field("bulletReward", &GameComplete::bulletReward);
        b.Field("totalEarning", &GameComplete::totalEarning);
        b.Field("LevelRewardText", &GameComplete::LevelRewardText);
        b.Field("diamondrewardText", &GameComplete::diamondrewardText);
        b.Field("bulletRewardText", &GameComplete::bulletRewardText);
        b.Field("totalEarningText", &GameComplete::totalEarningText);
        b.Field("doubleRewardButton", &GameComplete::doubleRewardButton);
        b.Field("nextbutton", &GameComplete::nextbutton);
        b.Field("Loading", &GameComplete::Loading);
        b.Method("ShowAdForDoubleReward", &GameComplete::ShowAdForDoubleReward);
        b.Method("DoubleReward", &GameComplete::DoubleReward);
        b.Method("NextLevel", &GameComplete::NextLevel);
        b.Method("Restart", &GameComplete::Restart);
        b.Method("VehicleSelection", &GameComplete::VehicleSelection);
        b.Method("mainmenu", &GameComplete::mainmenu);
    }

private:
    Routine InterstitialLater();
    void ShowNumbers(int factor);
    bool BeginLoad();

    bool doubled_ = false;
    bool paidCompletion_ = false;
    bool paidFailure_ = false;
    bool loading_ = false;
};

}  // namespace ls
