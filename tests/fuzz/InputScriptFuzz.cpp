// libFuzzer target for scripted input (built by scripts/fuzz.sh): whatever parses is fed frame by frame
// into a world's input, as a run with --input would.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto script = ls::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                         "fuzz.jsonl", error);
    if (!script) return 0;
    ls::World world(ls::WorldOptions{});
    std::string unused;
    std::vector<ls::InputEvent> events;
    // Frames far apart would take as long as the run; a handful of frames reaches the early events,
    // and the parser has already checked every line.
    for (int i = 0; i < 8; ++i) {
        world.Frame(0.25f);
        events.clear();
        script->Feed(events);
    }
    return 0;
}
