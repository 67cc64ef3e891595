#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ls {

struct PcmSound {
    int frequency = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved, 16-bit
};

// Reads a RIFF/WAVE file of 8-bit (unsigned) or 16-bit (signed) PCM, mono or stereo, into 16-bit samples.
// Every size in the file is checked against the bytes present; a data chunk cut short by a truncated file
// keeps the whole frames it has. False with `error` saying what is wrong.
bool ReadWav(const uint8_t* bytes, size_t size, PcmSound& out, std::string& error);

}  // namespace ls
