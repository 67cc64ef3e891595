/*
 * Makes audio clips of 16-bit samples from three sources: a "synth:" description, WAV bytes or Ogg
 * Vorbis bytes. LoadSound, registered with Assets as the loader for AudioClip, picks the source
 * from the label's prefix or extension, and the chosen function either fills the clip through
 * Create or returns null with an error text. LoadSound logs that error and hands out a silent clip
 * instead, so a bad sound does not reach the caller as null. Ogg data passes a check of its
 * comment packet before the decoder sees it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/audio/WavReader.h"
#include "engine/core/Debug.h"

#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

namespace ls {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                             std::vector<int16_t> data) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->frequency = frequency;
    c->channels = channels;
    c->data = std::move(data);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
    auto c = Create(std::move(name), 22050, 1, {});
    c->silent = true;
    return c;
}

namespace {
constexpr size_t kMaxSoundFileBytes = 64u << 20;
constexpr int kSynthRate = 22050;
// The refusal text for noise and silence spells this limit out as 60, so the two change together.
constexpr float kMaxSynthSeconds = 60;

// Splits "a:b:c" into its parts.
std::vector<std::string_view> Parts(std::string_view s) {
    // Empty parts are kept, so the count is one more than the number of colons:
    // "synth:tone:440:0.5" gives 4 parts and "synth:tone:" gives 3. The views point into s and
    // must not outlive it.
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(':', start);
        out.push_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) return out;
        start = p + 1;
    }
}

bool Number(std::string_view text, float lo, float hi, float& out) {
    std::string s(text);
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole text has to be used up, which refuses "0.5s"; the empty string needs its own test
    // because there the end equals the start. lo is excluded and hi included, so a length of 0
    // fails and 60 passes, and callers may divide by the result.
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out) && out > lo && out <= hi;
}

int16_t ToSample(float v) {
    // Clamping first keeps the result within 16 bits: 1 becomes 32767 and -1 becomes -32767.
    return static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767));
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Synthesize(std::string_view spec, std::string& error) {
    std::vector<std::string_view> p = Parts(spec);
    auto fail = [&](const std::string& why) {
        error = std::string(spec) + ": " + why;
        return std::shared_ptr<AudioClip>();
    };
    if (p.size() < 2 || p[0] != "synth") return fail("expected synth:KIND[:ARGS]");
    std::vector<int16_t> data;
    // A private generator: placeholder sounds must not disturb the game's random sequence.
    uint32_t state = 0x9E3779B9u;
    auto noise = [&state] {
        state = state * 1664525u + 1013904223u;
        // The shift leaves 24 bits, and dividing by 2^23 and subtracting 1 maps them to -1 up to
        // just below 1. The generator starts from the same state on each call, so one description
        // gives the same samples every time.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    };
    const std::string_view kind = p[1];
    float seconds = 0, hertz = 0;
    if (kind == "click") {
        if (p.size() != 2) return fail("click takes no arguments");
        seconds = 0.02f;
        data.resize(static_cast<size_t>(seconds * kSynthRate));
        for (size_t i = 0; i < data.size(); ++i) {
            float t = static_cast<float>(i) / kSynthRate;
            // Over the click's 0.02 seconds the envelope falls to exp(-6), about 0.0025, so the
            // sound ends without an audible step.
            data[i] = ToSample(std::exp(-t * 300) * std::sin(2 * 3.14159265f * 2000 * t) * 0.8f);
        }
    } else if (kind == "noise" || kind == "silence") {
        if (p.size() != 3 || !Number(p[2], 0, kMaxSynthSeconds, seconds))
            return fail(std::string(kind) + " takes a length in seconds, up to 60");
        // Rounding up gives even the shortest accepted length one sample. resize fills with zeros,
        // which is all that silence needs.
        data.resize(static_cast<size_t>(std::ceil(seconds * kSynthRate)));
        if (kind == "noise")
            for (size_t i = 0; i < data.size(); ++i) {
                float t = static_cast<float>(i) / kSynthRate;
                // Dividing by the length makes the decay fit it: long or short, the noise ends
                // near exp(-5), about 0.007 of its starting level.
                data[i] = ToSample(noise() * 0.6f * std::exp(-5 * t / seconds));
            }
    } else if (kind == "tone") {
        // Half the sample rate is the highest frequency these samples can represent; a higher one
        // would sound as a lower tone.
        if (p.size() != 4 || !Number(p[2], 0, kSynthRate / 2.0f, hertz) ||
            !Number(p[3], 0, kMaxSynthSeconds, seconds))
            return fail("tone takes a frequency and a length: synth:tone:440:0.5");
        data.resize(static_cast<size_t>(std::ceil(seconds * kSynthRate)));
        const float fade = std::fmin(0.005f, seconds / 4);  // soft edges, no clicks
        for (size_t i = 0; i < data.size(); ++i) {
            float t = static_cast<float>(i) / kSynthRate;
            // A 0.5 second tone rises over its first 5 ms and falls over its last 5 ms. A tone of
            // 8 ms gets fades of 2 ms, so the two never overlap.
            float edge = std::fmin(1.0f, std::fmin(t, seconds - t) / fade);
            data[i] = ToSample(std::sin(2 * 3.14159265f * hertz * t) * 0.5f * edge);
        }
    } else {
        return fail("unknown kind \"" + std::string(kind) + "\" (click, noise, tone, silence)");
    }
    return Create(std::string(spec), kSynthRate, 1, std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::vector<uint8_t>& bytes, std::string name,
                                              std::string& error) {
    PcmSound pcm;
    if (!ReadWav(bytes.data(), bytes.size(), pcm, error)) return nullptr;
    return Create(std::move(name), pcm.frequency, pcm.channels, std::move(pcm.samples));
}

namespace {
// stb_vorbis trusts the comment header's lengths: a count it cannot allocate, or a length past the
// packet, makes it write past its memory or walk a null list while cleaning up. So the comment packet
// (the stream's second) is gathered from its pages and its lengths checked against it first.
bool CommentsFit(const std::vector<uint8_t>& bytes) {
    const uint8_t* d = bytes.data();
    const size_t n = bytes.size();
    std::vector<uint8_t> packet;
    int index = 0;
    for (size_t page = 0; page + 27 <= n;) {
        if (std::memcmp(d + page, "OggS", 4) != 0) return false;
        const size_t segments = d[page + 26];
        // The fixed page header is 27 bytes, the last of them the segment count; the table of
        // segment lengths follows, then the data. The table must lie inside the file before the
        // loop reads it.
        size_t body = page + 27 + segments;
        if (body > n) return false;
        for (size_t i = 0; i < segments; ++i) {
            const size_t len = d[page + 27 + i];
            if (body + len > n) return false;
            if (index == 1) packet.insert(packet.end(), d + body, d + body + len);
            body += len;
            // A length of 255 means the packet goes on in the next segment, perhaps on the next
            // page; a shorter one ends it. A packet of 300 bytes is stored as 255 and 45, one of
            // 510 as 255, 255 and 0.
            if (len == 255) continue;
            if (index++ == 0) continue;
            // Type 3, "vorbis", the vendor string, then the comments, each a length and its bytes.
            size_t at = 7;
            auto u32 = [&](uint64_t& v) {
                if (at + 4 > packet.size()) return false;
                v = uint64_t(packet[at]) | uint64_t(packet[at + 1]) << 8 | uint64_t(packet[at + 2]) << 16 |
                    uint64_t(packet[at + 3]) << 24;
                at += 4;
                return true;
            };
            uint64_t len32 = 0, count = 0;
            // The size test has to come first. From here on at never passes packet.size(), which
            // keeps the unsigned subtractions from wrapping round.
            if (packet.size() < 7 || packet[0] != 3 || !u32(len32) || len32 > packet.size() - at)
                return false;
            at += len32;
            // Each comment takes at least the 4 bytes of its length, so 40 remaining bytes can
            // hold 10 at most.
            if (!u32(count) || count > (packet.size() - at) / 4) return false;
            for (uint64_t c = 0; c < count; ++c) {
                if (!u32(len32) || len32 > packet.size() - at) return false;
                at += len32;
            }
            return true;
        }
        page = body;
    }
    return false;  // the stream ends before its comments do
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromOgg(const std::vector<uint8_t>& bytes, std::string name,
                                              std::string& error) {
    if (bytes.size() > kMaxOggBytes) {
        error =
            "file of " + std::to_string(bytes.size()) + " bytes, more than " + std::to_string(kMaxOggBytes);
        return nullptr;
    }
    // The decoder allocates only from this block: a stream that asks for absurd tables fails inside it,
    // and whatever a failed open leaves half built goes with the block (stb_vorbis's own clean-up of a
    // failed open leaks and can free wild pointers).
    if (!CommentsFit(bytes)) {
        error = "not a readable Ogg Vorbis stream";
        return nullptr;
    }
    std::unique_ptr<char[]> arena(new char[kOggDecoderBytes]);
    // The decoder takes both sizes as int, so kOggDecoderBytes and kMaxOggBytes have to stay
    // within its range. The arena must outlive v.
    const stb_vorbis_alloc alloc{arena.get(), static_cast<int>(kOggDecoderBytes)};
    int status = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &status, &alloc);
    if (!v) {
        error = "not a readable Ogg Vorbis stream";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const int channels = info.channels;
    // Capped before the cast, so a huge unsigned rate cannot turn negative; the capped value still
    // fails the range test below.
    const int rate = static_cast<int>(std::min<unsigned>(info.sample_rate, 1u << 30));
    if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
        stb_vorbis_close(v);
        error = "unsupported stream: " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                " Hz (mono or stereo, 1000 to 192000 Hz)";
        return nullptr;
    }
    const size_t maxSamples = static_cast<size_t>(kMaxOggSeconds) * rate * channels;
    std::vector<int16_t> data;
    short chunk[4096];
    for (;;) {
        // The last argument counts shorts while the result counts frames: in stereo one call
        // yields at most 2048 frames, which fill all 4096 shorts.
        const int frames = stb_vorbis_get_samples_short_interleaved(v, channels, chunk, 4096);
        if (frames <= 0) break;
        data.insert(data.end(), chunk, chunk + static_cast<size_t>(frames) * channels);
        // Tested after each chunk, so data grows past the limit by one chunk at most before the
        // stream is refused.
        if (data.size() > maxSamples) {
            stb_vorbis_close(v);
            error = "longer than " + std::to_string(kMaxOggSeconds) + " seconds";
            return nullptr;
        }
    }
    stb_vorbis_close(v);
    return Create(std::move(name), rate, channels, std::move(data));
}

namespace {
bool EndsWith(const std::string& s, const char* ext) {
    size_t n = std::char_traits<char>::length(ext);
    if (s.size() < n) return false;
    // Only s is lowered, so ext must be given in lower case: "A.WAV" matches ".wav".
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != ext[i]) return false;
    return true;
}

std::string Stem(const std::string& label) {
    // Without a slash, npos + 1 wraps to 0 and the whole label is kept. "audio/rifle.fire.wav"
    // gives "rifle.fire".
    std::string s = label.substr(label.find_last_of('/') + 1);
    return s.substr(0, s.find_last_of('.'));
}

// A regular file of at most kMaxSoundFileBytes (a FIFO or a folder is refused, never waited on).
bool ReadSoundFile(const std::string& fullPath, std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fullPath, ec)) {
        error = std::filesystem::exists(fullPath, ec) ? "not a regular file" : "cannot open file";
        return false;
    }
    // When the size cannot be read, file_size returns the largest value of its type, so such a
    // file is refused here as well.
    if (std::filesystem::file_size(fullPath, ec) > kMaxSoundFileBytes) {
        error = "file larger than " + std::to_string(kMaxSoundFileBytes) + " bytes";
        return false;
    }
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::shared_ptr<AudioClip> LoadSound(const std::string& fullPath) {
    const std::string label = Assets::Label(fullPath);
    std::string error;
    std::shared_ptr<AudioClip> clip;
    if (label.rfind("synth:", 0) == 0) {
        clip = AudioClip::Synthesize(label, error);
        // Synthesize puts the description and ": " before its reason, and the log line below adds
        // the label again, so the prefix is cut: "synth:click:1: click takes no arguments" keeps
        // only the part from "click takes". The format of fail and this line belong together.
        if (!clip) error = error.substr(error.find(": ") + 2);
    } else {
        std::vector<uint8_t> bytes;
        if (ReadSoundFile(fullPath, bytes, error)) {
            if (EndsWith(label, ".wav"))
                clip = AudioClip::FromWav(bytes, Stem(label), error);
            else if (EndsWith(label, ".ogg"))
                clip = AudioClip::FromOgg(bytes, Stem(label), error);
            else
                error = "unsupported sound format (WAV or OGG)";
        }
    }
    if (!clip) {
        Debug::LogError(label + ": " + error + "; a silent clip stands in");
        clip = AudioClip::Silent(label.rfind("synth:", 0) == 0 ? label : Stem(label));
    }
    return clip;
}

// Registration happens as a side effect of initialising this constant at program start, so Assets
// must accept loaders during static initialisation. The loader's own error argument goes unused
// because LoadSound has already logged the failure.
const bool kLoader = [] {
    Assets::RegisterLoader<AudioClip>(
        [](const std::string& fullPath, std::string&) { return LoadSound(fullPath); });
    return true;
}();
}  // namespace

}  // namespace ls
