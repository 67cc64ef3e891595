#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ls::app {

// The longest side of a window or headless screen (and so of a screenshot).
constexpr int kMaxScreenSide = 8192;
// The Campaign's levels.
constexpr int kLevels = 30;

// The command line every run of the game understands.
struct Options {
    bool headless = false;
    bool help = false;
    bool listComponents = false;
    bool offline = false;
    bool autoplay = false;
    int level = 0;                  // --level: the one Campaign level the bot plays (0: from level 1 on)
    std::string mode = "campaign";  // --mode: what the bot plays: campaign, hunter or survival
    int goal = 0;       // --goal: Hunter objectives or Survival waves the bot must get through (0: all, 10)
    bool demo = false;  // the range demo; also what a headless run without --frames or --input plays
    bool fullscreen = false;
    bool mouseTouch = false;  // the left mouse button stands in for a finger
    std::string scene;
    int frames = -1;  // -1: until quit (window) or the demo's length (headless)
    float dt = 1.0f / 60.0f;
    uint64_t seed = 1;
    std::string dataDir;
    std::string inputFile;
    std::string dumpState;
    std::string screenshot;
    std::string record;    // --record: the play's input is written here as a replayable input script
    std::string adPolicy;  // how headless shows of full-screen ads end; empty: watched to the end
    int width = 1280;
    int height = 720;
    // The flags given on the command line ("--seed", ...): a replay takes the recorded value of the rest.
    std::vector<std::string> given;
    bool Given(std::string_view flag) const;
};

// How the bot's headless ads end unless --ad-policy says otherwise: interstitials and app-open ads
// closed at once, rewarded ads watched to their end.
inline constexpr const char* kBotAdPolicy = "close,rewarded=watch";

// Parses argv; on a bad flag or value returns nothing with `error` set to one line.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);
const char* UsageText();

}  // namespace ls::app
