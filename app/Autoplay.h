#pragma once
#include <string>

namespace ls {
class World;
class Window;
}  // namespace ls

namespace ls::app {

struct Options;
class PlayRecorder;

// `--autoplay`: the bot plays the running gameplay scene through injected input, one printed line per
// event and a summary. Returns the exit code: 0 when the level was won, 1 with `why` set otherwise.
int RunAutoplay(ls::World& world, const Options& opt, ls::Window* window, PlayRecorder* recorder,
                int& framesRan, std::string& why);

}  // namespace ls::app
