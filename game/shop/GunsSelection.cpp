/*
 * Runs the weapon shop: browsing rifles, buying them with coins or watched ads, and buying
 * upgrades with coins or diamonds. Start parses the catalogue, checks the scene against it and
 * sets ready_, without which browsing and buying do nothing. PlayerID is the shared selection and
 * indexes the previews, prices, catalogue, templates and saved entries alike, so these must keep
 * one order. Purchases change the saved record first, then save it and refresh the texts from it.
 */
#include "game/shop/GunsSelection.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/ads/ADS_HUB.h"
#include "game/menus/MenuKit.h"
#include "game/player/SmoothFollowKit.h"
#include "game/shop/ShopCatalogue.h"
#include "game/state/SingleClass.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunKit.h"

namespace ls {

namespace {
// Points into the holder's own data, so writes through it change the live record; null when there
// is no holder.
GameData* Record() {
    SingleClass* holder = SingleClass::Instance.get();
    return holder ? &holder->data : nullptr;
}
// "9" for whole numbers, as a countdown reads.
std::string Seconds(float t) {
    const long long whole = static_cast<long long>(t);
    if (static_cast<float>(whole) == t) return std::to_string(whole);
    // std::to_string writes six decimals, so 2.5 arrives as 2.500000 and the loop trims it.
    std::string s = std::to_string(t);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}
}  // namespace

void GunsSelection::Awake() {
    instance = this;
    menu::RefreshInternet();
}

void GunsSelection::OnDestroy() {
    // Another shop may have taken the slot since, so only its current owner clears it.
    if (instance.get() == this) instance.reset();
}

// Every rifle of the catalogue needs its rifle and bullet templates, its preview and its price: without
// them a purchase would upgrade nothing or sell the rifle for nothing. One line for the first missing.
bool GunsSelection::RiflesComplete() const {
    const std::string where =
        World::Get().activeSceneName() + ": " + gameObject()->name() + ": GunsSelection.";
    for (size_t i = 0; i < jsonplayer.size(); ++i) {
        const std::string n = std::to_string(i);
        // The size test comes before the index, so a short list is reported as missing instead of
        // being read past its end.
        const GameObject* gun = i < data1.cars.size() ? data1.cars[i].Gun.get() : nullptr;
        const GameObject* bullet = i < data1.bullet.size() ? data1.bullet[i].get() : nullptr;
        std::string wrong;
        if (!gun || !gun->GetComponentInChildren<GunKit>(true))
            wrong = "data1.cars[" + n + "].Gun: " + (gun ? "no GunKit on the rifle template" : "missing");
        else if (!bullet || !bullet->GetComponentInChildren<Bullet>(true))
            wrong = "data1.bullet[" + n + "]: " + (bullet ? "no Bullet on the bullet template" : "missing");
        else if (i >= Players.size() || !Players[i])
            wrong = "Players[" + n + "]: missing";
        else if (i >= Prices.size())
            wrong = "Prices[" + n + "]: missing";
        if (wrong.empty()) continue;
        Debug::LogError(where + wrong + " (the catalogue lists " + std::to_string(jsonplayer.size()) +
                        " rifles); the shop stays closed");
        return false;
    }
    return true;
}

void GunsSelection::Start() {
    Time::SetTimeScale(1);
    const std::string file = jsonFile ? jsonFile->path : "GunsSelection.jsonFile";
    // The order matters: parsing needs the file, and RiflesComplete walks the jsonplayer list that
    // parsing fills.
    ready_ = jsonFile && shop::ParseCatalogue(jsonFile->text, file, jsonplayer) && RiflesComplete();
    if (!jsonFile) Debug::LogError("GunsSelection.jsonFile: no weapon catalogue is set");
    GameData* d = Record();
    // The shop refuses to open rather than show wrong prices.
    if (!ready_ || !d) {
        menu::Show(GunSelectionPannel, false);
        menu::Show(catalogueError, true);
        return;
    }
    // PlayerID is used as an index from here on, so a value outside the previews falls back to the
    // first rifle.
    if (PlayerID < 0 || PlayerID >= static_cast<int>(Players.size())) PlayerID = 0;
    // Must come before GetValues, which reads the clip and ammo figures from the templates in
    // data1.
    shop::ApplySavedUpgrades(jsonplayer, data1, *d);
    ShowModel(PlayerID, true);
    balance = d->balance;
    menu::SetText(balanceText, std::to_string(balance));
    menu::SetText(DiamondText, std::to_string(d->Diamonds));
    ApplyButtonState();
    ChangeGunCamera();
    GetValues();
    menu::ShowInterstitial();
}

// Returns the selected rifle's entry inside the saved record, not a copy, so callers edit the
// record directly and then call SaveRecord. Null when there is no record or it has no entry for
// this rifle.
GunData* GunsSelection::Shown() {
    GameData* d = Record();
    if (!d || PlayerID < 0 || PlayerID >= static_cast<int>(d->carData.size())) return nullptr;
    return &d->carData[PlayerID];
}

void GunsSelection::ShowModel(int index, bool shown) {
    if (index >= 0 && index < static_cast<int>(Players.size())) menu::Show(Players[index], shown);
}

void GunsSelection::SaveRecord() {
    menu::SaveProgress("GunsSelection");
}

// Leaves the select and equipped buttons to the caller: a fresh purchase offers select, while
// ApplyButtonState chooses by the equipped rifle.
void GunsSelection::Owned() {
    menu::Show(UPgradebutton, true);
    menu::Show(BuyButton, false);
    menu::Show(adsBuyButton, false);
    menu::Show(LockImage, false);
}

// Both branches set the same six objects, so nothing stays visible from the rifle shown before. A
// new button needs a line in each branch.
void GunsSelection::ApplyButtonState() {
    GunData* e = Shown();
    const GameData* d = Record();
    if (!e || !d) return;
    if (e->unlocked) {
        Owned();
        const bool equipped = PlayerID == d->equipedGun;
        menu::Show(equipedButton, equipped);
        menu::Show(selectButton, !equipped);
        return;
    }
    menu::Show(UPgradebutton, false);
    menu::Show(BuyButton, true);
    menu::Show(adsBuyButton, true);
    menu::SetText(adWatched, std::to_string(e->watchedAds));
    if (PlayerID < static_cast<int>(jsonplayer.size()))
        menu::SetText(requiredAds, std::to_string(jsonplayer[PlayerID].AdsPrice));
    menu::Show(LockImage, true);
    menu::Show(equipedButton, false);
    menu::Show(selectButton, false);
}

// Stops at the last rifle without wrapping round, though the panel is still refreshed and the
// click still plays.
void GunsSelection::NextPlayer() {
    if (!ready_) return;
    // With a single rifle there is no other to show: stay on it.
    if (PlayerID < static_cast<int>(Players.size()) - 1) {
        ++PlayerID;
        ShowModel(PlayerID - 1, false);
    }
    ShowModel(PlayerID, true);
    if (PlayerID < static_cast<int>(Prices.size())) menu::SetText(price, std::to_string(Prices[PlayerID]));
    ApplyButtonState();
    GetValues();
    ChangeGunCamera();
    PlayButtonSound();
}

void GunsSelection::PrevsPlayer() {
    if (!ready_) return;
    // At the first rifle only the camera and the sound below run.
    if (PlayerID > 0) {
        ShowModel(PlayerID, false);
        --PlayerID;
        if (PlayerID < static_cast<int>(Prices.size()))
            menu::SetText(price, std::to_string(Prices[PlayerID]));
        ShowModel(PlayerID, true);
        ApplyButtonState();
        GetValues();
    }
    ChangeGunCamera();
    PlayButtonSound();
}

void GunsSelection::SelectPlayer() {
    GunData* e = Shown();
    if (!ready_ || !e || !e->unlocked) return;
    PlayButtonSound();
    // Shown gave an entry, which it does only when a record exists, so Record() is not null here.
    Record()->equipedGun = PlayerID;
    menu::Show(selectButton, false);
    menu::Show(equipedButton, true);
    SaveRecord();
}

void GunsSelection::BuyPlayer() {
    GunData* e = Shown();
    if (!ready_ || !e) return;
    GameData* d = Record();
    const int cost = PlayerID < static_cast<int>(Prices.size()) ? Prices[PlayerID] : 0;
    // A balance equal to the cost is enough.
    if (e->unlocked || d->balance < cost) {
        ShowModel(PlayerID, false);
        menu::Show(NoCashDialouge, true);
        return;
    }
    e->unlocked = true;
    Owned();
    menu::Show(selectButton, true);
    d->balance -= cost;
    balance = d->balance;
    menu::SetText(balanceText, std::to_string(balance));
    // Saved after both the unlock and the payment, so one save carries the two together.
    SaveRecord();
    ShowModel(PlayerID, true);
}

void GunsSelection::NoCashOkButton() {
    menu::Show(NoCashDialouge, false);
}

void GunsSelection::ShowAdToBuyWeapon() {
    if (!ready_) return;
    if (ADS_HUB* ads = ADS_HUB::instance.get()) {
        // Set before the call, so the hub already holds the ad's purpose when it starts.
        ads->currentAdCall = ADS_HUB::AdCalling::buyWeapon;
        ads->ShowRewardedAd();
    }
}

// Each watched ad is saved when counted, so a quit before the last one keeps the count.
void GunsSelection::BuyWeaponWithAds() {
    GunData* e = Shown();
    if (!ready_ || !e) return;
    StartCoroutine(TimeCountDown());
    e->watchedAds = menu::SaturatingAdd(e->watchedAds, 1);
    menu::SetText(adWatched, std::to_string(e->watchedAds));
    // The saved count includes the ad just watched: with a price of 3 and a count of 2 before it,
    // this ad unlocks the rifle.
    if (PlayerID < static_cast<int>(jsonplayer.size()) && e->watchedAds >= jsonplayer[PlayerID].AdsPrice) {
        e->unlocked = true;
        Owned();
        menu::Show(selectButton, true);
    }
    SaveRecord();
}

// Keeps the ad button disabled while _time runs down in one-second waits, then enables it and sets
// 9 for the next round. From 9 it writes "9 Sec" down to "0 Sec" over nine waits.
Routine GunsSelection::TimeCountDown() {
    Button* adButton = adsBuyButton ? adsBuyButton->GetComponent<Button>() : nullptr;
    // Kept as a Ref and fetched again after each wait, because the button may be gone by the time
    // the coroutine resumes.
    Ref<Button> button = adButton;
    for (;;) {
        menu::SetText(timeToWatchAd, Seconds(_time) + " Sec");
        if (_time <= 0) {
            menu::Show(adsBuyButtonFade, false);
            if (Button* b = button.get()) b->interactable = true;
            _time = 9;
            co_return;
        }
        if (Button* b = button.get()) b->interactable = false;
        menu::Show(adsBuyButtonFade, true);
        co_await WaitForSeconds(1);
        _time -= 1;
    }
}

// Finds the attribute whose coin or diamond key equals the string; the matching key picks both the
// price table and the currency. An unknown key buys nothing, and the texts are refreshed either
// way.
void GunsSelection::UpdateButton(std::string button) {
    GunData* e = Shown();
    GameData* d = Record();
    if (ready_ && e && d && PlayerID < static_cast<int>(jsonplayer.size())) {
        const Cars& car = jsonplayer[PlayerID];
        for (const UpgradeAttribute& a : kUpgradeAttributes) {
            const bool coins = button == a.coinKey;
            if (!coins && button != a.diamondKey) continue;
            const int k = e->*a.counter;
            const int bound = d->*a.bound;
            const std::vector<std::int32_t>& table = car.*(coins ? a.coinTable : a.diamondTable);
            // The bound itself still sells: with a bound of 3, counters 0 to 3 can buy and 4
            // cannot. The range checks guard the table[k] reads below.
            if (k > bound || k < 0 || k >= static_cast<int>(table.size())) break;
            // A reference, so the subtraction below changes the record itself.
            int& currency = coins ? d->balance : d->Diamonds;
            if (currency < table[k]) {
                menu::Show(NoCashDialouge, true);
                break;
            }
            shop::WriteUpgrade(a, car, k, data1, PlayerID);
            currency -= table[k];
            // Raised last, because the upgrade and its price both use the old k: at k = 1 the
            // player pays table[1] and the counter becomes 2.
            e->*a.counter = k + 1;
            SaveRecord();
            break;
        }
    }
    GetValues();
    if (d) {
        balance = d->balance;
        menu::SetText(balanceText, std::to_string(d->balance));
        menu::SetText(DiamondText, std::to_string(d->Diamonds));
    }
}

// Fills one row per attribute. Clip and ammo figures come from the rifle template, zoom from the
// catalogue, and the bar and prices from the saved counter.
void GunsSelection::GetValues() {
    GunData* e = Shown();
    const GameData* d = Record();
    if (!ready_ || !e || !d || PlayerID >= static_cast<int>(jsonplayer.size())) return;
    const Cars& car = jsonplayer[PlayerID];
    GameObject* gunObject =
        PlayerID < static_cast<int>(data1.cars.size()) ? data1.cars[PlayerID].Gun.get() : nullptr;
    const GunKit* gun = gunObject ? gunObject->GetComponentInChildren<GunKit>(true) : nullptr;
    // Rows pair with attributes by position, so upgradeRows must follow the order of
    // kUpgradeAttributes; the shorter list ends the loop.
    for (size_t i = 0; i < kUpgradeAttributes.size() && i < upgradeRows.size(); ++i) {
        const UpgradeAttribute& a = kUpgradeAttributes[i];
        UpgradeRow& row = upgradeRows[i];
        const int k = e->*a.counter;
        const int bound = d->*a.bound;
        if (gun && a.id == UpgradeAttribute::Clip)
            menu::SetText(row.valueText, std::to_string(gun->ClipSize));
        if (gun && a.id == UpgradeAttribute::Ammo)
            menu::SetText(row.valueText, std::to_string(gun->AmmoPack));
        if (a.id == UpgradeAttribute::Zoom) {
            const std::vector<std::int32_t>& zoom = car.ZoomLengthValues;
            // Holds at the last value once k passes the end: four values with k = 4 show index 3.
            // An empty table gives -1 and leaves the text alone.
            const int z = std::min<int>(k, static_cast<int>(zoom.size()) - 1);
            if (z >= 0) menu::SetText(row.valueText, std::to_string(zoom[z]));
        }
        // Each upgrade fills a quarter of the bar, so k = 3 gives 0.75.
        if (Image* bar = row.bar.get()) bar->fillAmount = static_cast<float>(k) * 0.25f;
        const std::vector<std::int32_t>& coinTable = car.*a.coinTable;
        const std::vector<std::int32_t>& diamondTable = car.*a.diamondTable;
        // Past the bound, or past a table, there is no next upgrade to price.
        if (k > bound || k >= static_cast<int>(coinTable.size()) ||
            k >= static_cast<int>(diamondTable.size())) {
            menu::SetText(row.coinText, "Maxed");
            menu::SetText(row.diamondText, "Maxed");
        } else {
            menu::SetText(row.coinText, std::to_string(coinTable[k]));
            menu::SetText(row.diamondText, std::to_string(diamondTable[k]));
        }
    }
}

void GunsSelection::back() {
    // Loading runs in the background while the button can still be pressed; the flag keeps a
    // second press from starting another load.
    if (leaving_) return;
    leaving_ = true;
    menu::Show(Loading, true);
    PlayButtonSound();
    SceneManager::LoadSceneAsync("Mainmenu");
}

void GunsSelection::openGunUpdatepannel() {
    PlayButtonSound();
    menu::Show(GunSelectionPannel, false);
    menu::Show(GunUpgradePannel, true);
}

void GunsSelection::backtogunselection() {
    // Takes the camera back from a part's close view at distance 10 to the whole rifle at 30.
    ChangeGunCamera();
    menu::Show(GunSelectionPannel, true);
    menu::Show(GunUpgradePannel, false);
}

void GunsSelection::openBulletUpdatepannel() {
    PlayButtonSound();
    menu::Show(BulletUpgradePannel, true);
}

void GunsSelection::closeBulletUpdatepannel() {
    PlayButtonSound();
    menu::Show(BulletUpgradePannel, false);
}

// The same number picks the row and the part camera. GunpartCamera checks its own range, so a row
// without a camera still opens its buttons.
void GunsSelection::SelectUpgrade(int attribute) {
    if (attribute < 0 || attribute >= static_cast<int>(upgradeRows.size())) return;
    PlayButtonSound();
    EnableMenu(upgradeRows[attribute].buyButtons.get());
    GunpartCamera(attribute);
}

void GunsSelection::EnableMenu(GameObject* activeMenu) {
    // Hides every row's buttons first so that at most one set is open; a null argument just closes
    // them all.
    for (UpgradeRow& row : upgradeRows) menu::Show(row.buyButtons, false);
    if (activeMenu) activeMenu->SetActive(true);
}

void GunsSelection::ChangeGunCamera() {
    if (SmoothFollowKit* cam = SmoothFollowKit::instance.get()) {
        cam->target = Gunscameras;
        cam->distance = 30;
    }
}

void GunsSelection::GunpartCamera(int number) {
    SmoothFollowKit* cam = SmoothFollowKit::instance.get();
    if (!cam || number < 0 || number >= static_cast<int>(gunpartcam.size())) return;
    cam->target = gunpartcam[number];
    cam->distance = 10;
}

void GunsSelection::PlayButtonSound() {
    menu::PlayClick(*this, buttonSound);
}

LS_COMPONENT(GunsSelection);

}  // namespace ls
