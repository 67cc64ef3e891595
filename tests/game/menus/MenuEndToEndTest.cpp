// A whole first run as a player makes it, headless and offline: an input script takes the keys and the
// pad from the terms screen into Campaign level 1, the bot plays the level through the real player to the
// result screen, and Escape leads back to the main menu. The save file is read at each step with the
// save inspector, `longshot-save dump`, as a player's support would read it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/sdk/SdkWorker.h"
#include "engine/ui/Text.h"
#include "game/bot/SniperBot.h"
#include "game/gameplay/GameComplete.h"
#include "game/menus/LevelsSelection.h"
#include "game/menus/ModesSelection.h"
#include "game/player/MouseLockKit.h"
#include "game/state/SaveAndLoadManager.h"
#include "game/state/SingleClass.h"
#include "support/TempDataFolder.h"

namespace ls {
namespace {

class MenuEndToEnd : public ::testing::Test {
protected:
    MenuEndToEnd() {
        Application::SetOffline(true);
        GameComplete::leveldone = GameComplete::levelfail = false;
        GameComplete::Score = 0;
        Time::SetTimeScale(1);
        WorldOptions o;
        o.fixedFrameTime = 1.0f / 60;
        world_.emplace(o);
    }
    ~MenuEndToEnd() override {
        SdkWorker::WaitIdle();
        world_.reset();
        SingleClass::Instance.reset();
        ModesSelection::instance.reset();
        LevelsSelection::instance.reset();
        MouseLockKit::SetMouseLocked(false);
        Application::SetOffline(false);
        Time::SetTimeScale(1);
    }
    // The save as `longshot-save dump` prints it.
    static Json Dump() {
        const std::string command =
            std::string(LONGSHOT_SAVE_TOOL) + " dump '" + SaveAndLoadManager::FilePath().string() + "'";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string out;
        char buf[4096];
        for (size_t n; pipe && (n = fread(buf, 1, sizeof buf, pipe.get())) > 0;) out.append(buf, n);
        return Json::parse(out, nullptr, false);
    }
    // Frames until the scene is on (or `seconds` of game time), the bot stepping once it has a play.
    bool RunUntil(const std::string& scene, float seconds, SniperBot* bot = nullptr) {
        for (int f = 0; f < seconds * 60 && world_->activeSceneName() != scene; ++f) {
            world_->Frame();
            if (bot && bot->outcome() == SniperBot::Outcome::Playing) bot->Step();
        }
        world_->RunFrames(2);
        return world_->activeSceneName() == scene;
    }
    static std::string TextOf(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        const Text* t = go ? go->GetComponentInChildren<Text>(true) : nullptr;
        return t ? t->text : "<none>";
    }

    testing::TempDataFolder folder_;
    std::optional<World> world_;
};

TEST_F(MenuEndToEnd, FromTheTermsScreenThroughLevelOneToTheResultAndBackWithTheCoinsPaidOnce) {
    std::string err;
    ASSERT_TRUE(LoadInputScript(LONGSHOT_FIXTURE_DIR "/menus/terms-to-level1.jsonl", err)) << err;
    ASSERT_TRUE(world_->LoadSceneNow("Terms", err)) << err;

    ASSERT_TRUE(RunUntil("Mainmenu", 8));
    const Json first = Dump();
    ASSERT_TRUE(first.is_object()) << "the first start writes a save the inspector reads";
    EXPECT_EQ(first["balance"], 100);
    EXPECT_EQ(first["Diamonds"], 1);
    EXPECT_EQ(first["levelsUnlocked"], 1);
    EXPECT_EQ(TextOf("Coins"), "100");

    ASSERT_TRUE(RunUntil("GameplayScene", 8)) << "the script's keys reach the play";
    ASSERT_TRUE(ModesSelection::instance && LevelsSelection::instance);
    EXPECT_EQ(ModesSelection::instance->modeType, ModeType::Campaign);
    EXPECT_EQ(LevelsSelection::instance->CurrentLevel, 1);

    SniperBot bot;
    ASSERT_TRUE(RunUntil("GameOver", 600, &bot)) << "level 1 played through: " << bot.why();
    EXPECT_EQ(bot.outcome(), SniperBot::Outcome::Won);
    const int score = GameComplete::Score;  // the play's score and level 1's 100
    EXPECT_GE(score, 100);
    EXPECT_EQ(TextOf("Coins"), std::to_string(score));
    const Json paid = Dump();
    EXPECT_EQ(paid["balance"], 100 + score);
    EXPECT_EQ(paid["levelsUnlocked"], 2);
    EXPECT_EQ(paid["Diamonds"], 1 + 2) << "the result screen's 2 diamonds";

    // Escape presses the result screen's main-menu button.
    std::string line =
        "{\"frame\": " + std::to_string(Time::frameCount + 5) + ", \"key\": \"Escape\", \"down\": true}";
    auto back = InputScript::Parse(line, "back.jsonl", err);
    ASSERT_TRUE(back) << err;
    InputSystem::Get()->SetScript(std::move(back));
    ASSERT_TRUE(RunUntil("Mainmenu", 4));
    EXPECT_EQ(TextOf("Coins"), std::to_string(100 + score));
    EXPECT_EQ(Dump(), paid) << "leaving the result screen pays nothing more";
}

}  // namespace
}  // namespace ls
