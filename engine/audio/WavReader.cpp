/*
 * Reads a WAV file held in memory into 16-bit samples, walking its chunks from the front. The
 * format chunk must come before the data chunk, whose samples end the read; other chunks are
 * skipped. On failure the error is set, and out may already hold channels and frequency.
 */
#include "engine/audio/WavReader.h"

#include <cstring>

namespace ls {

namespace {
uint32_t U32(const uint8_t* p) {
    // The top byte is widened first, because shifting a value of 128 or more by 24 would overflow
    // an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
}  // namespace

bool ReadWav(const uint8_t* bytes, size_t size, PcmSound& out, std::string& error) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    int bits = 0, blockAlign = 0;
    size_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = bytes + at;
        const uint32_t length = U32(chunk + 4);
        const size_t bodyAt = at + 8;
        const size_t available = size - bodyAt;
        const bool isData = std::memcmp(chunk, "data", 4) == 0;
        // A data chunk may claim more than the file holds, as in a cut-off recording; what is
        // there is read. Other chunks must fit.
        if (length > available && !isData) {
            error =
                "chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\" runs past the end";
            return false;
        }
        const uint8_t* body = bytes + bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) {
                error = "format chunk too short";
                return false;
            }
            uint16_t format = U16(body);
            if (format == kFormatExtensible && length >= 40) format = U16(body + 24);  // the sub-format's tag
            out.channels = U16(body + 2);
            out.frequency = static_cast<int>(U32(body + 4));
            blockAlign = U16(body + 12);
            bits = U16(body + 14);
            if (format != kFormatPcm) {
                error = "unsupported encoding " + std::to_string(format) + " (only PCM)";
                return false;
            }
            if (bits != 8 && bits != 16) {
                error = "unsupported " + std::to_string(bits) + "-bit samples (only 8 or 16-bit)";
                return false;
            }
            if (out.channels < 1 || out.channels > 2) {
                error = "unsupported " + std::to_string(out.channels) + " channels (only mono or stereo)";
                return false;
            }
            if (out.frequency < 1000 || out.frequency > 384000) {
                error = "sample rate " + std::to_string(out.frequency) + " out of range";
                return false;
            }
            // Stereo at 16 bits needs 2 * 16 / 8 = 4 bytes. Passing this also means blockAlign is
            // at least 1, which the division into frames relies on.
            if (blockAlign != out.channels * bits / 8) {
                error = "block size " + std::to_string(blockAlign) + " does not match the format";
                return false;
            }
            haveFormat = true;
        } else if (isData) {
            if (!haveFormat) {
                error = "data before the format chunk";
                return false;
            }
            // Whole frames only: 10 bytes at a block size of 4 give 2 frames, and the last 2 bytes
            // are dropped.
            const size_t frames = std::min<size_t>(length, available) / blockAlign;
            const size_t count = frames * out.channels;
            out.samples.resize(count);
            if (bits == 16) {
                for (size_t i = 0; i < count; ++i) out.samples[i] = static_cast<int16_t>(U16(body + 2 * i));
            } else {
                // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
                // and 255 becomes 32512.
                for (size_t i = 0; i < count; ++i)
                    out.samples[i] = static_cast<int16_t>((body[i] - 128) * 256);
            }
            return true;
        }
        // A body of 5 bytes moves on by 6.
        at = bodyAt + length + (length & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

}  // namespace ls
