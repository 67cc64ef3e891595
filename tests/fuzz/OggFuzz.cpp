// libFuzzer target for Ogg Vorbis sounds (built by scripts/fuzz.sh, with stb_vorbis compiled in and
// instrumented). A refused file must leave nothing allocated behind.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto clip = ls::AudioClip::FromOgg(std::vector<std::uint8_t>(data, data + size), "fuzz", error);
    if (clip && (clip->channels < 1 || clip->channels > 2 || clip->frequency <= 0)) std::abort();
    return 0;
}
