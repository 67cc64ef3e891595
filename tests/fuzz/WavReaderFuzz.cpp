// libFuzzer target for the WAV reader (built by scripts/fuzz.sh). What it accepts must be whole frames.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ls::PcmSound pcm;
    std::string error;
    if (!ls::ReadWav(data, size, pcm, error)) return 0;
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.frequency <= 0) std::abort();
    if (pcm.samples.size() % static_cast<std::size_t>(pcm.channels) != 0) std::abort();
    return 0;
}
