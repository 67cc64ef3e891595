// The shipped weapon shop, headless and offline: purchases, upgrades and the ad unlock as the buttons and
// the ad manager's reward make them, the catalogue's refusals, and the templates the next play copies.
#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/sdk/SdkWorker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/player/SmoothFollowKit.h"
#include "game/shop/GunsSelection.h"
#include "game/shop/ShopCatalogue.h"
#include "game/state/SaveAndLoadManager.h"
#include "game/state/SingleClass.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunKit.h"
#include "support/TempDataFolder.h"

namespace ls {
namespace {

// The fixture gives each test its own data folder and a headless world with the network off.
// World, SingleClass::Instance, the offline flag and the time scale outlive a single call, so
// set-up and tear-down handle them in a fixed order. Offline is set before the world is built, so
// nothing in the world starts online.
class WeaponShop : public ::testing::Test {
protected:
    WeaponShop() {
        Application::SetOffline(true);
        world_.emplace(Options());
    }
    // Waiting for the worker comes first, so that no queued job is still running while the world
    // is torn down. The process-wide state is put back afterwards, because the next test in this
    // binary would otherwise inherit it.
    ~WeaponShop() override {
        SdkWorker::WaitIdle();
        world_.reset();
        SingleClass::Instance.reset();
        Application::SetOffline(false);
        Time::SetTimeScale(1);
    }
    static WorldOptions Options() {
        WorldOptions o;
        o.fixedFrameTime = 0.02f;
        return o;
    }
    // Stands for quitting and starting again inside one process: the world and the SingleClass
    // instance go, the data folder stays. Whatever a test still sees afterwards must have come
    // from the save file or the shipped assets.
    void Restart() {
        SdkWorker::WaitIdle();
        world_.reset();
        SingleClass::Instance.reset();
        world_.emplace(Options());
    }
    // Returns a plain pointer into the current world, so it has to be fetched again after Restart.
    // The load is checked with EXPECT because a function that returns a value cannot use ASSERT;
    // callers test the pointer where a null would matter.
    GunsSelection* Open() {
        std::string err;
        EXPECT_TRUE(world_->LoadSceneNow("VehicleSelection", err)) << err;
        world_->RunFrames(2);
        return GunsSelection::instance.get();
    }
    // The change is applied to a fresh default record, not to the one on disk, so a second call
    // would discard what the first one saved.
    static void Save(const std::function<void(GameData&)>& change) {
        GameData d;
        change(d);
        SaveAndLoadManager::SaveData(d);
    }
    // Reads the file again on each call, so the assertions see what was stored and not what the
    // shop holds in memory. A save must already exist, since the optional is dereferenced
    // unchecked.
    static GameData Saved() { return *SaveAndLoadManager::LoadData(); }
    // A label that is missing gives a text no test expects, which fails the comparison instead of
    // ending the run on a null pointer.
    static std::string TextOf(const Ref<Text>& t) { return t ? t->text : "<none>"; }
    // Reads the shop's own bullet template, the object a purchase is meant to change, not a bullet
    // fired from it. The rifle index is not range-checked.
    static int Damage(const GunsSelection& shop, int rifle) {
        return shop.data1.bullet[rifle]->GetComponentInChildren<Bullet>(true)->Damage;
    }

    // Declared before the world so that it is destroyed after it: the world never outlives the
    // folder it saves to.
    testing::TempDataFolder folder_;
    std::optional<World> world_;
};

TEST_F(WeaponShop, DamageUpgradesCostTheirTableUntilTheFourthShowsMaxed) {
    // The four steps cost 1750 coins together, and the 10 extra show that exactly the table's
    // prices are taken: 1760 falls to 1510 after the first purchase and to 10 after the fourth.
    Save([](GameData& d) { d.balance = 250 + 375 + 500 + 625 + 10; });
    GunsSelection* shop = Open();
    ASSERT_TRUE(shop && shop->catalogueReady());
    // A reference into the shop, so each later read shows the row as the last purchase left it. It
    // is valid only until Restart destroys the shop.
    const UpgradeRow& row = shop->upgradeRows[0];
    EXPECT_EQ(TextOf(row.coinText), "250");
    shop->UpdateButton("damagewithprice");
    EXPECT_EQ(Saved().balance, 375 + 500 + 625 + 10) << "250 coins buy the first";
    EXPECT_EQ(Saved().carData[0].Damageupgradecount, 1);
    // One of four steps fills a quarter of the bar; the fourth fills it to 1.
    EXPECT_FLOAT_EQ(row.bar->fillAmount, 0.25f);
    EXPECT_EQ(TextOf(row.coinText), "375");
    EXPECT_EQ(Damage(*shop, 0), 13) << "the bullet template takes the table's first value";
    // Three more purchases cost 375 + 500 + 625 = 1500. The count ends at 4, one past the table's
    // last index 3, and that is what the shop shows as maxed.
    for (int i = 0; i < 3; ++i) shop->UpdateButton("damagewithprice");
    EXPECT_EQ(Saved().balance, 10);
    EXPECT_EQ(Saved().carData[0].Damageupgradecount, 4);
    EXPECT_EQ(TextOf(row.coinText), "Maxed");
    EXPECT_EQ(TextOf(row.diamondText), "Maxed");
    EXPECT_FLOAT_EQ(row.bar->fillAmount, 1.0f);
    shop->UpdateButton("damagewithDiamond");
    EXPECT_EQ(Saved().carData[0].Damageupgradecount, 4) << "a maxed attribute ignores its keys";
    EXPECT_EQ(Damage(*shop, 0), 22);

    // A new run starts the templates from their files; the saved upgrades are written into them again.
    Restart();
    // The earlier pointer and the row died with the old world, so only the new shop may be used
    // from here on.
    shop = Open();
    EXPECT_EQ(Damage(*shop, 0), 22);
}

// Bought upgrades reach a run's rifles before its shop opens: from the first screen, and from the start
// of a play.
TEST_F(WeaponShop, SavedUpgradesReachTheTemplatesAtTheStartOfTheGameAndOfAPlay) {
    // A count of n stands for the table's entry n - 1: damage count 2 gives 16, clip count 1 gives
    // 6 and ammunition count 4 gives 44. Rifle 1 is unlocked so that it counts as owned.
    Save([](GameData& d) {
        d.carData[0].Damageupgradecount = 2;
        d.carData[0].clipsizeupgradecount = 1;
        d.carData[1].unlocked = true;
        d.carData[1].AmmoPackupgradeCount = 4;  // maxed
    });
    // Captures by reference, so after each Restart it asks the new world for the template and not
    // the one just destroyed.
    auto templateOf = [&](const char* path) {
        std::string err;
        GameObject* t = world_->LoadTemplate(path, err);
        EXPECT_TRUE(t) << err;
        return t;
    };
    // Each start begins from a new world; otherwise the second could pass on values the first had
    // already written into the templates.
    for (const char* first : {"Terms", "GameplayScene"}) {
        Restart();
        if (std::string(first) == "GameplayScene") {
            // A holder kept from a scene that wrote no upgrades: the play writes them itself.
            GameObject* holder = GameObject::Create("Progress");
            holder->AddComponent<SingleClass>();
            DontDestroyOnLoad(holder);
        }
        std::string err;
        ASSERT_TRUE(world_->LoadSceneNow(first, err)) << err;
        world_->RunFrames(2);
        // A play writes them into its own rifle list: the scene's rifles, instances of the templates.
        auto rifleOf = [&](int i, const char* path) -> const GunKit* {
            // Without a play, or with a rifle list too short to hold i, the lookup falls back to
            // the template, so the same checks serve both starts.
            const GamePlayScene* game = GamePlayScene::instance.get();
            const GameObject* rifle = game && i < static_cast<int>(game->gunlist.size())
                                          ? game->gunlist[static_cast<size_t>(i)].get()
                                          : templateOf(path);
            return rifle ? rifle->GetComponentInChildren<GunKit>(true) : nullptr;
        };
        // Rifle 0: damage table 13 16 19 22, clip 6 7 8 9; rifle 1: ammunition 29 34 39 44.
        EXPECT_EQ(templateOf("templates/Bullet.json")->GetComponent<Bullet>()->Damage, 16) << first;
        const GunKit* rifle = rifleOf(0, "templates/Rifle.json");
        ASSERT_TRUE(rifle) << first;
        EXPECT_EQ(rifle->ClipSize, 6) << first;
        ASSERT_TRUE(rifleOf(1, "templates/Rifle1.json")) << first;
        EXPECT_EQ(rifleOf(1, "templates/Rifle1.json")->AmmoPack, 44) << first;
    }
    // The loop ends on the play, so its scene is still loaded and the search finds a rifle that is
    // in use there.
    const GunKit* played = world_->FindObjectOfType<GunKit>();
    ASSERT_TRUE(played);
    EXPECT_EQ(played->ClipSize, 6) << "the play's rifle is a copy of the upgraded template";
}

// The shipped panels through their buttons: the follow camera shows the whole rifle from 30 units and the
// chosen attribute's part from 10, one attribute's buy buttons at a time, and the bullet panel sells damage.
TEST_F(WeaponShop, ThePreviewCameraFindsEachAttributesPartAndTheBulletPanelSellsDamage) {
    // 300 coins cover one damage step at 250 and leave 50, too few for a second at 375.
    Save([](GameData& d) { d.balance = 300; });
    GunsSelection* shop = Open();
    ASSERT_TRUE(shop && shop->catalogueReady());
    SmoothFollowKit* cam = SmoothFollowKit::instance.get();
    ASSERT_TRUE(cam);
    // Invokes the button's own onClick instead of calling the shop, so the wiring in the scene
    // file is tested too. The two frames let the camera move before it is checked. A failed ASSERT
    // leaves only this lambda, not the test.
    auto press = [&](GameObject* panel, const char* name) {
        Transform* t = panel->transform()->Find(name);
        ASSERT_TRUE(t) << name;
        t->gameObject()->GetComponent<Button>()->onClick.Invoke();
        world_->RunFrames(2);
    };
    // Joins the indices of the visible groups, so "1" means that row 1 shows and no other does;
    // two groups at once would read like "01".
    auto shownGroups = [&] {
        std::string shown;
        for (size_t i = 0; i < shop->upgradeRows.size(); ++i)
            if (shop->upgradeRows[i].buyButtons->activeSelf()) shown += std::to_string(i);
        return shown;
    };
    // Checks the camera's settings and then where it really stands. For a target at z 5 and a
    // distance of 10 it must be at z -5, with the same x.
    auto expectView = [&](Transform* target, float distance, const char* what) {
        EXPECT_EQ(cam->target.get(), target) << what;
        EXPECT_EQ(cam->distance, distance) << what;
        // Behind the target along z by the distance, the yaw kept at 0.
        EXPECT_NEAR(cam->transform()->position().x, target->position().x, 1e-3f) << what;
        EXPECT_NEAR(cam->transform()->position().z, target->position().z - distance, 1e-3f) << what;
    };
    // Asserted before the parts are indexed below, where 0 is the bullet, 1 the magazine and 3 the
    // scope.
    ASSERT_EQ(shop->gunpartcam.size(), 7u);
    expectView(shop->Gunscameras.get(), 30, "browsing");

    // The upgrade panel opens on attribute 1, because damage, attribute 0, is sold in the bullet
    // panel.
    press(shop->GunSelectionPannel.get(), "Upgrade");
    EXPECT_TRUE(shop->GunUpgradePannel->activeSelf());
    EXPECT_FALSE(shop->GunSelectionPannel->activeSelf());
    expectView(shop->gunpartcam[1].get(), 10, "the clip's magazine");
    EXPECT_EQ(shownGroups(), "1");
    press(shop->GunUpgradePannel.get(), "Zoom");
    expectView(shop->gunpartcam[3].get(), 10, "the scope");
    EXPECT_EQ(shownGroups(), "3");

    press(shop->GunUpgradePannel.get(), "Bullet");
    EXPECT_TRUE(shop->BulletUpgradePannel->activeSelf());
    expectView(shop->gunpartcam[0].get(), 10, "the bullet");
    EXPECT_EQ(shownGroups(), "0");
    press(shop->upgradeRows[0].buyButtons.get(), "Coins");
    EXPECT_EQ(Saved().carData[0].Damageupgradecount, 1);
    EXPECT_EQ(Saved().balance, 300 - 250);
    EXPECT_EQ(Damage(*shop, 0), 13);
    // Closing the bullet panel selects the clip again, group 1, although the scope, group 3, was
    // showing when the panel was opened.
    press(shop->BulletUpgradePannel.get(), "Done");
    EXPECT_FALSE(shop->BulletUpgradePannel->activeSelf());
    EXPECT_EQ(shownGroups(), "1");

    press(shop->GunUpgradePannel.get(), "Done");
    EXPECT_TRUE(shop->GunSelectionPannel->activeSelf());
    EXPECT_FALSE(shop->GunUpgradePannel->activeSelf());
    expectView(shop->Gunscameras.get(), 30, "back to browsing");
}

TEST_F(WeaponShop, TheClipUpgradeSetsTheCapacityThatAReloadRefillsTo) {
    Save([](GameData& d) { d.balance = 1000; });
    GunsSelection* shop = Open();
    shop->UpdateButton("clipwithprice");
    const GunKit* gun = shop->data1.cars[0].Gun->GetComponentInChildren<GunKit>(true);
    // One purchase sets both the rounds in the clip and its capacity to 6, the first value of the
    // clip table, and the row's label shows the same number.
    EXPECT_EQ(gun->Clip, 6);
    EXPECT_EQ(gun->ClipSize, 6);
    EXPECT_EQ(TextOf(shop->upgradeRows[1].valueText), "6");
}

// No record is written first, so the shop starts from the defaults: 100 coins and only rifle 0
// owned.
TEST_F(WeaponShop, TheThirdAdUnlocksARifleEachAdIsSavedAndEquippingItArmsTheNextPlay) {
    GunsSelection* shop = Open();
    shop->NextPlayer();
    EXPECT_EQ(shop->PlayerID, 1);
    EXPECT_TRUE(shop->BuyButton->activeSelf());
    shop->BuyPlayer();
    EXPECT_TRUE(shop->NoCashDialouge->activeSelf()) << "100 coins do not buy a 600-coin rifle";
    EXPECT_FALSE(Saved().carData[1].unlocked);
    shop->NoCashOkButton();
    // Two rewards are one short of the unlock. The restart that follows drops all memory of them,
    // so the third can only complete the count if the first two were read back from the save.
    for (int i = 0; i < 2; ++i) shop->BuyWeaponWithAds();
    EXPECT_EQ(Saved().carData[1].watchedAds, 2) << "saved when counted";
    Restart();
    shop = Open();
    // The new shop opens on rifle 0 again, so rifle 1 has to be browsed to before its ad count
    // shows.
    shop->NextPlayer();
    EXPECT_EQ(TextOf(shop->adWatched), "2");
    shop->BuyWeaponWithAds();
    EXPECT_TRUE(Saved().carData[1].unlocked);
    EXPECT_TRUE(shop->selectButton->activeSelf());
    shop->SelectPlayer();
    EXPECT_EQ(Saved().equipedGun, 1);
    // Five steps from rifle 1 would reach 6, but browsing stops at 4 and does not wrap. Six steps
    // back from 4 stop at 0 in the same way.
    for (int i = 0; i < 5; ++i) shop->NextPlayer();
    EXPECT_EQ(shop->PlayerID, 4) << "the last rifle stays";
    for (int i = 0; i < 6; ++i) shop->PrevsPlayer();
    EXPECT_EQ(shop->PlayerID, 0);
}

TEST_F(WeaponShop, ACatalogueThatCannotBeReadIsRefusedWithOneLineNamingTheField) {
    std::string good = R"({"Items":[)";
    std::vector<Cars> cars;
    const std::string table = R"([1,2,3,4])";
    // Builds one well-formed rifle: the ad price and eighteen tables of four numbers each. The
    // faulty rifles below are copies of it with a single defect.
    std::string car = "{\"AdsPrice\":3";
    for (const char* t :
         {"Damageupgrdes", "DamageUpgradeprice", "DamageUpgradeDiamond", "clipsizeupgrdes",
          "ClipSizeUpgradeprice", "ClipSizeUpgradeDiamond", "AmmoPackupgrdes", "AmmoPackUpgradeprice",
          "AmmoPackUpgradeDiamond", "ZoomLengthValues", "ZoomUpgradeprice", "ZoomUpgradeDiamond",
          "StabilityUpgradeprice", "StabilityUpgradeDiamond", "RangeUpgradeprice", "RangeUpgradeDiamond",
          "ReloadtimeUpgradeprice", "ReloadtimeUpgradeDiamond"})
        car += std::string(",\"") + t + "\":" + table;
    car += "}";
    // Puts n - 1 sound rifles before the given last one, so a defect sits at the end and the
    // parser has already accepted four rifles when it meets it.
    auto catalogue = [&](int n, const std::string& last) {
        std::string s = R"({"Items":[)";
        for (int i = 0; i < n; ++i) s += (i ? "," : "") + (i == n - 1 ? last : car);
        return s + "]}";
    };
    EXPECT_TRUE(shop::ParseCatalogue(catalogue(5, car), "c.json", cars));
    EXPECT_EQ(cars.size(), 5u);
    // find returns the first match, so only the Damageupgrdes table loses its fourth number; the
    // other seventeen stay whole.
    std::string shortTable = car;
    shortTable.replace(shortTable.find(table), table.size(), "[1,2,3]");
    std::string wrongType = car;
    wrongType.replace(wrongType.find(table), table.size(), "\"cheap\"");
    std::string missing = car;
    // The comma in front goes with the field, which keeps the text valid JSON, so the refusal is
    // for the missing table and not for the syntax.
    missing.replace(missing.find(",\"Damageupgrdes\""),
                    std::string(",\"Damageupgrdes\":").size() + table.size(), "");
    // In order: one rifle too few, a table of three, text in place of a table, a table left out,
    // and JSON that breaks off.
    for (const std::string& bad : {catalogue(4, car), catalogue(5, shortTable), catalogue(5, wrongType),
                                   catalogue(5, missing), std::string("{\"Items\":[")}) {
        EXPECT_FALSE(shop::ParseCatalogue(bad, "c.json", cars)) << bad.substr(0, 60);
        // The first refusal finds the five rifles of the good parse still in the vector, so a
        // refused catalogue must clear what its caller passed in.
        EXPECT_TRUE(cars.empty());
    }
}

// A rifle of the catalogue without its templates, preview or price would upgrade nothing or sell for
// nothing: the shop is refused at load with one line naming the field.
TEST_F(WeaponShop, ACatalogueRifleWithoutItsTemplatesKeepsTheShopClosed) {
    std::string text, err;
    ASSERT_TRUE(Assets::ReadText("scenes/VehicleSelection.json", text, err)) << err;
    const Json shipped = Json::parse(text);
    // The change receives the JSON of the GunsSelection component, and the line is the message
    // expected in the log.
    struct Case {
        const char* field;
        std::function<void(Json&)> change;
        const char* line;
    };
    const Case cases[] = {
        {"no rifle template", [](Json& c) { c["data1"]["cars"][3]["Gun"] = nullptr; },
         "Shop: GunsSelection.data1.cars[3].Gun: missing (the catalogue lists 5 rifles)"},
        {"a bullet template short", [](Json& c) { c["data1"]["bullet"].erase(4); },
         "Shop: GunsSelection.data1.bullet[4]: missing"},
        {"a template without its rifle",
         [](Json& c) { c["data1"]["cars"][2]["Gun"] = "templates/Bullet2.json"; },
         "GunsSelection.data1.cars[2].Gun: no GunKit on the rifle template"},
        {"a price short",
         [](Json& c) {
             c["Prices"] = Json::array({0, 600, 1200, 2500});
         },
         "GunsSelection.Prices[4]: missing"},
    };
    for (const Case& c : cases) {
        // Each case edits its own copy of the shipped scene, so defects do not add up from one
        // case to the next.
        Json doc = shipped;
        for (Json& o : doc["objects"])
            if (o.contains("components"))
                for (Json& comp : o["components"])
                    if (comp["type"] == "GunsSelection") c.change(comp);
        // Starts before the load, because the refusal is logged while the scene comes up, and anew
        // for each case, so the count of one belongs to this case alone.
        LogCapture log;
        ASSERT_TRUE(world_->LoadSceneDocument(doc, "VehicleSelection.json", err)) << c.field << ": " << err;
        world_->RunFrames(2);
        EXPECT_EQ(log.ErrorCount(), 1) << c.field;
        EXPECT_EQ(log.Count(c.line), 1)
            << c.field << ": " << (log.lines().empty() ? "" : log.lines()[0].text);
        GunsSelection* shop = GunsSelection::instance.get();
        ASSERT_TRUE(shop);
        EXPECT_FALSE(shop->catalogueReady()) << c.field;
        EXPECT_TRUE(GameObject::Find("Catalogue Error")) << c.field;
        // The buttons can still be called on a refused shop; they must leave the save at its
        // default 100 coins.
        shop->NextPlayer();
        shop->BuyPlayer();
        EXPECT_EQ(Saved().balance, 100) << c.field << ": nothing is sold";
    }
}

}  // namespace
}  // namespace ls
