#include "app/Autoplay.h"

#include <chrono>
#include <cstdio>

#include "app/Options.h"
#include "app/Recording.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "game/bot/SniperBot.h"
#include "game/gameplay/GamePlayScene.h"

namespace ls::app {

namespace {
constexpr float kNoGameSeconds = 5;
}  // namespace

int RunAutoplay(World& world, const Options& opt, Window* window, PlayRecorder* recorder, int& framesRan,
                std::string& why) {
    SniperBot bot;
    bot.say = [](const std::string& line) {
        std::printf("[%7.2f s] %s\n", Time::time, line.c_str());
        std::fflush(stdout);
    };
    const auto wall = std::chrono::steady_clock::now();
    float dt = opt.dt;
    framesRan = 0;
    bool levelChecked = false;
    for (; (opt.frames < 0 || framesRan < opt.frames) && !world.quitRequested; ++framesRan) {
        if (recorder) dt = recorder->BeforeFrame(dt);
        world.Frame(dt);
        if (recorder) recorder->AfterFrame(world);
        if (window) dt = window->Pace();
        if (!levelChecked)
            if (GamePlayScene* game = GamePlayScene::instance.get()) {
                levelChecked = true;
                const int wanted = opt.level > 0 ? opt.level : 1;
                if (game->currentLevel() != wanted) {
                    why = "Campaign level " + std::to_string(wanted) +
                          " cannot be reached: the scene plays level " + std::to_string(game->currentLevel());
                    return 1;
                }
            }
        // A scene with no gameplay to drive is given a few seconds to bring one up.
        if (!levelChecked && Time::time > kNoGameSeconds) break;
        if (!bot.Step()) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    std::printf("autoplay: %s; %d shots, %d hits, %d kills, %.1f s of game time, %.1f s real time\n",
                bot.outcome() == SniperBot::Outcome::Won ? "won" : "not won", bot.shots(), bot.hits(),
                bot.kills(), Time::time, seconds);
    if (bot.outcome() == SniperBot::Outcome::Won) return 0;
    why = bot.outcome() == SniperBot::Outcome::Playing
              ? (levelChecked ? "autoplay: the run ended before the level was won"
                              : "autoplay: the scene has no gameplay to play")
              : "autoplay: " + bot.why();
    return 1;
}

}  // namespace ls::app
