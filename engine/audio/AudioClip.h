#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace ls {

// Sound samples in memory: 16-bit, interleaved by channel. Loaded from assets (WAV with 8 or 16-bit PCM,
// OGG Vorbis), or made at load time from a "synth:" name for placeholders:
//   synth:click               a 20 ms tick
//   synth:noise:SECONDS       a decaying noise burst (shots, impacts)
//   synth:tone:HERTZ:SECONDS  a sine tone
//   synth:silence:SECONDS
// A file that cannot be read loads as a silent clip of no length, after one error line naming it, so the
// scene that uses it still loads.
class AudioClip : public Asset {
public:
    std::string name;
    int frequency = 0;  // samples per second
    int channels = 1;
    std::vector<int16_t> data;
    bool silent = false;  // stands in for a file that could not be read

    int samples() const { return channels > 0 ? static_cast<int>(data.size() / channels) : 0; }
    float length() const { return frequency > 0 ? static_cast<float>(samples()) / frequency : 0.0f; }

    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels,
                                             std::vector<int16_t> data);
    static std::shared_ptr<AudioClip> Silent(std::string name);
    // Null with `error` set when the name is not one of the forms above.
    static std::shared_ptr<AudioClip> Synthesize(std::string_view spec, std::string& error);
    // Decodes a whole file held in memory; `name` names the clip. Null with `error` set when refused.
    static std::shared_ptr<AudioClip> FromWav(const std::vector<uint8_t>& bytes, std::string name,
                                              std::string& error);
    // Ogg Vorbis, mono or stereo: at most kMaxOggBytes of file and kMaxOggSeconds of sound, decoded
    // within kOggDecoderBytes of decoder memory.
    static constexpr size_t kMaxOggBytes = 32u << 20;
    static constexpr int kMaxOggSeconds = 300;
    static constexpr size_t kOggDecoderBytes = 2u << 20;
    static std::shared_ptr<AudioClip> FromOgg(const std::vector<uint8_t>& bytes, std::string name,
                                              std::string& error);
};

}  // namespace ls
