#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/TextAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/Cars.h"
#include "game/shop/WeaponTemplates.h"

namespace ls {

struct GunData;
struct UpgradeAttribute;

// What one attribute shows in the upgrade panel.
struct UpgradeRow {
    Ref<Image> bar;
    Ref<Text> coinText;
    Ref<Text> diamondText;
    Ref<Text> valueText;  // clip size, ammunition pack and zoom only
    Ref<GameObject> buyButtons;

    template <class B>
    static void Describe(B& b) {
        b.Field("bar", &UpgradeRow::bar);
        b.Field("coinText", &UpgradeRow::coinText);
        b.Field("diamondText", &UpgradeRow::diamondText);
        b.Field("valueText", &UpgradeRow::valueText);
        b.Field("buyButtons", &UpgradeRow::buyButtons);
    }
};

// The weapon shop: browse the rifles in a 3D preview, buy one with coins or watched ads, equip an owned
// one, and buy upgrades of seven attributes with coins or diamonds. Prices come from the catalogue;
// progress is saved after every change. A catalogue that cannot be read keeps the shop closed.
class GunsSelection : public Behaviour {
public:
    static inline Ref<GunsSelection> instance;
    Ref<GameObject> UPgradebutton;
    Ref<GameObject> Loading;
    int PlayerID = 0;
    Ref<Text> DiamondText;
    int balance = 0;
    Ref<Text> balanceText;
    std::vector<Ref<GameObject>> Players;
    std::vector<int> Prices;
    Ref<Text> price;
    Ref<Text> adWatched;
    Ref<Text> requiredAds;
    Ref<Text> timeToWatchAd;
    float _time = 0;
    Ref<GameObject> NoCashDialouge;
    Ref<GameObject> BuyButton;
    Ref<GameObject> adsBuyButton;
    Ref<GameObject> adsBuyButtonFade;
    Ref<GameObject> LockImage;
    Ref<GameObject> selectButton;
    Ref<GameObject> equipedButton;
    test data1;
    Ref<GameObject> GunUpgradePannel;
    Ref<GameObject> GunSelectionPannel;
    Ref<GameObject> BulletUpgradePannel;
    std::vector<Cars> jsonplayer;
    std::vector<Ref<Transform>> gunpartcam;
    Ref<Transform> Gunscameras;
    std::shared_ptr<AudioClip> buttonSound;
    std::shared_ptr<TextAsset> jsonFile;
    // The seven attributes' bars and texts, in the order damage, clip size, ammunition pack, zoom,
    // stability, range, reload time.
    std::vector<UpgradeRow> upgradeRows;
    // Shown instead of the shop when the catalogue cannot be read.
    Ref<GameObject> catalogueError;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void NextPlayer();
    void PrevsPlayer();
    void SelectPlayer();
    void BuyPlayer();
    void ShowAdToBuyWeapon();
    void BuyWeaponWithAds();
    void UpdateButton(std::string button);
    void GetValues();
    void NoCashOkButton();
    void back();
    void openGunUpdatepannel();
    void backtogunselection();
    void openBulletUpdatepannel();
    // The bullet-upgrade panel's way back to the rifle's attributes.
    void closeBulletUpdatepannel();
    void EnableMenu(GameObject* activeMenu);
    // An attribute's button in the upgrade panels: its buy buttons shown (EnableMenu) and the preview
    // camera on its part (GunpartCamera, entry `attribute` of gunpartcam).
    void SelectUpgrade(int attribute);
    void ChangeGunCamera();
    void GunpartCamera(int number);
    void PlayButtonSound();

    bool catalogueReady() const { return ready_; }

    template <class B>
    static void Describe(B& b) {
        b.Field("UPgradebutton", &GunsSelection::UPgradebutton);
        b.Field("Loading", &GunsSelection::Loading);
        b.Field("PlayerID", &GunsSelection::PlayerID);
        b.Field("DiamondText", &GunsSelection::DiamondText);
        b.Field("balance", &GunsSelection::balance);
        b.Field("balanceText", &GunsSelection::balanceText);
        b.Field("Players", &GunsSelection::Players);
        b.Field("Prices", &GunsSelection::Prices);
        b.Field("price", &GunsSelection::price);
        b.Field("adWatched", &GunsSelection::adWatched);
        b.Field("requiredAds", &GunsSelection::requiredAds);
        b.Field("timeToWatchAd", &GunsSelection::timeToWatchAd);
        b.Field("_time", &GunsSelection::_time);
        b.Field("NoCashDialouge", &GunsSelection::NoCashDialouge);
        b.Field("BuyButton", &GunsSelection::BuyButton);
        b.Field("adsBuyButton", &GunsSelection::adsBuyButton);
        b.Field("adsBuyButtonFade", &GunsSelection::adsBuyButtonFade);
        b.Field("LockImage", &GunsSelection::LockImage);
        b.Field("selectButton", &GunsSelection::selectButton);
        b.Field("equipedButton", &GunsSelection::equipedButton);
        b.Field("data1", &GunsSelection::data1);
        b.Field("GunUpgradePannel", &GunsSelection::GunUpgradePannel);
        b.Field("GunSelectionPannel", &GunsSelection::GunSelectionPannel);
        b.Field("BulletUpgradePannel", &GunsSelection::BulletUpgradePannel);
        b.Field("gunpartcam", &GunsSelection::gunpartcam);
        b.Field("Gunscameras", &GunsSelection::Gunscameras);
        b.Field("buttonSound", &GunsSelection::buttonSound);
        b.Field("jsonFile", &GunsSelection::jsonFile);
        b.Field("upgradeRows", &GunsSelection::upgradeRows);
        b.Field("catalogueError", &GunsSelection::catalogueError);
        b.Method("NextPlayer", &GunsSelection::NextPlayer);
        b.Method("PrevsPlayer", &GunsSelection::PrevsPlayer);
        b.Method("SelectPlayer", &GunsSelection::SelectPlayer);
        b.Method("BuyPlayer", &GunsSelection::BuyPlayer);
        b.Method("ShowAdToBuyWeapon", &GunsSelection::ShowAdToBuyWeapon);
        b.Method("BuyWeaponWithAds", &GunsSelection::BuyWeaponWithAds);
        b.Method("UpdateButton", &GunsSelection::UpdateButton);
        b.Method("GetValues", &GunsSelection::GetValues);
        b.Method("NoCashOkButton", &GunsSelection::NoCashOkButton);
        b.Method("back", &GunsSelection::back);
        b.Method("openGunUpdatepannel", &GunsSelection::openGunUpdatepannel);
        b.Method("backtogunselection", &GunsSelection::backtogunselection);
        b.Method("openBulletUpdatepannel", &GunsSelection::openBulletUpdatepannel);
        b.Method("closeBulletUpdatepannel", &GunsSelection::closeBulletUpdatepannel);
        b.Method("SelectUpgrade", &GunsSelection::SelectUpgrade);
        b.Method("EnableMenu", &GunsSelection::EnableMenu);
        b.Method("ChangeGunCamera", &GunsSelection::ChangeGunCamera);
        b.Method("GunpartCamera", &GunsSelection::GunpartCamera);
        b.Method("PlayButtonSound", &GunsSelection::PlayButtonSound);
    }

private:
    bool RiflesComplete() const;
    GunData* Shown();
    void ShowModel(int index, bool shown);
    void ApplyButtonState();
    void Owned();
    void SaveRecord();
    Routine TimeCountDown();

    bool ready_ = false;
    bool leaving_ = false;
};

}  // namespace ls
