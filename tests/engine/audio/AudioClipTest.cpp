/*
 * Checks how sounds become AudioClips: decoding WAV and Ogg Vorbis, refusing bad bytes, and
 * synthesising clips from a spec string. FromWav, FromOgg and Synthesize give no clip on bad input
 * and put the reason in `err`. Assets::Load instead hands back a silent clip and logs one line, so
 * a scene can still load. The bad WAV input is built in memory by Wav and its small helpers, and
 * the good sounds come from the audio fixture directory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavReader.h"
#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

using namespace ls;

namespace {
class AudioClipTest : public ::testing::Test {
protected:
    // The asset root is static state: it points at the sound fixtures during a test and is set to
    // the default directory afterwards.
    AudioClipTest() { Assets::SetRoot(std::string(LONGSHOT_FIXTURE_DIR) + "/audio"); }
    ~AudioClipTest() override { Assets::SetRoot(LONGSHOT_DEFAULT_ASSET_DIR); }
    World world;
};

// RIFF stores numbers low byte first, whatever the host's order: 0x12345678 is appended as 78 56
// 34 12.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Appends exactly four characters and no terminator, so `t` needs at least four; hence the space
// in "fmt ".
void Tag(std::vector<uint8_t>& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// A WAV file with the given format fields; `dataSize` may claim more than `dataBytes` holds.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, size_t dataBytes,
                         uint32_t dataSize, bool formatFirst = true, uint16_t blockAlign = 0) {
    // The WAV format fixes this field order. Two channels of 16 bits at 8000 Hz give a byte rate
    // of 32000 and a block size of 4. A `blockAlign` of 0 asks for that computed size; another
    // value is written as it is, so a test can contradict the other fields.
    std::vector<uint8_t> fmt;
    Put16(fmt, format);
    Put16(fmt, channels);
    Put32(fmt, rate);
    Put32(fmt, rate * channels * bits / 8);
    Put16(fmt, blockAlign ? blockAlign : static_cast<uint16_t>(channels * bits / 8));
    Put16(fmt, bits);
    std::vector<uint8_t> body;
    Tag(body, "WAVE");
    auto putFmt = [&] {
        Tag(body, "fmt ");
        Put32(body, static_cast<uint32_t>(fmt.size()));
        body.insert(body.end(), fmt.begin(), fmt.end());
    };
    if (formatFirst) putFmt();
    Tag(body, "data");
    // The header carries the claimed size, while `dataBytes` decides how much follows. The RIFF
    // size below is taken from the real body, so a shortened data chunk shows in this field alone.
    Put32(body, dataSize);
    body.insert(body.end(), dataBytes, 0x40);
    if (!formatFirst) putFmt();
    std::vector<uint8_t> file;
    Tag(file, "RIFF");
    Put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}
}  // namespace

TEST_F(AudioClipTest, WavFilesDecodeToSixteenBitSamples) {
    std::string err;
    auto ramp = Assets::Load<AudioClip>("ramp16_mono.wav", err);
    ASSERT_TRUE(ramp) << err;
    EXPECT_FALSE(ramp->silent);
    EXPECT_EQ(ramp->name, "ramp16_mono");
    EXPECT_EQ(ramp->frequency, 8000);
    EXPECT_EQ(ramp->channels, 1);
    // samples() counts per channel, while `data` holds samples() * channels values.
    EXPECT_EQ(ramp->samples(), 800);
    EXPECT_FLOAT_EQ(ramp->length(), 0.1f);
    EXPECT_EQ(ramp->data[0], -4000);
    EXPECT_EQ(ramp->data[799], 3990) << "read past the odd-sized chunk before the data";

    auto square = Assets::Load<AudioClip>("square8_stereo.wav", err);
    ASSERT_TRUE(square) << err;
    EXPECT_EQ(square->channels, 2);
    EXPECT_EQ(square->samples(), 400);
    // The byte is shifted by 128 and scaled by 256: 0 gives -32768, and 255 gives 127 * 256 =
    // 32512.
    EXPECT_EQ(square->data[0], -32768) << "8-bit samples are unsigned around 128";
    EXPECT_EQ(square->data[1], 32512);

    // A data chunk cut short keeps the whole frames it has.
    PcmSound pcm;
    // The header claims 4000 bytes and 10 follow. At 4 bytes a frame that is two whole frames, or
    // four samples, and the last 2 bytes are dropped.
    auto cut = Wav(1, 2, 8000, 16, 10, 4000);
    ASSERT_TRUE(ReadWav(cut.data(), cut.size(), pcm, err)) << err;
    EXPECT_EQ(pcm.samples.size(), 4u);
}

TEST_F(AudioClipTest, OggVorbisDecodesWithItsRateLengthAndChannelOrder) {
    // 0.25 s at 22050 Hz, a 440 Hz tone on the left channel and silence on the right.
    std::string err;
    auto ogg = Assets::Load<AudioClip>("tone_left.ogg", err);
    ASSERT_TRUE(ogg) << err;
    EXPECT_FALSE(ogg->silent);
    EXPECT_EQ(ogg->name, "tone_left");
    EXPECT_EQ(ogg->frequency, 22050);
    EXPECT_EQ(ogg->channels, 2);
    // 0.25 s at 22050 Hz would be 5512.5 samples; the half is cut off.
    EXPECT_EQ(ogg->samples(), 5512);
    double left = 0, right = 0;
    for (int i = 0; i < ogg->samples(); ++i) {
        left += std::abs(ogg->data[2 * i]);
        right += std::abs(ogg->data[2 * i + 1]);
    }
    EXPECT_GT(left / ogg->samples(), 5000) << "the tone's mean level is about 7600";
    EXPECT_LT(right, left / 50) << "channels stay interleaved left, right";
}

TEST_F(AudioClipTest, BadWavFilesAreRefusedWithTheReason) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::vector<uint8_t> riffOnly(12, 0);
    // The literal contains zero bytes, so it is copied with an explicit length; a string copy
    // would stop at the first of them.
    std::memcpy(riffOnly.data(), "RIFF\4\0\0\0WAVE", 12);
    const Case cases[] = {
        {{'R', 'I', 'F', 'F'}, "not a RIFF/WAVE file"},
        {riffOnly, "no format chunk"},
        {Wav(3, 1, 8000, 32, 8, 8), "unsupported encoding 3"},
        {Wav(1, 1, 8000, 24, 6, 6), "unsupported 24-bit samples"},
        {Wav(1, 6, 8000, 16, 12, 12), "unsupported 6 channels"},
        {Wav(1, 1, 0, 16, 2, 2), "sample rate 0 out of range"},
        {Wav(1, 2, 8000, 16, 8, 8, true, 3), "block size 3 does not match"},
        {Wav(1, 1, 8000, 16, 4, 4, false), "data before the format chunk"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(AudioClip::FromWav(c.bytes, "x", err));
        EXPECT_NE(err.find(c.says), std::string::npos) << "wanted \"" << c.says << "\", got: " << err;
    }
    // A chunk other than the data claiming more than the file holds.
    auto bad = Wav(1, 1, 8000, 16, 4, 4);
    // Offset 16 comes after RIFF, its size, WAVE and the "fmt " tag, four bytes each. Setting the
    // two low bytes makes the size 65535. Unlike an overlong data chunk, this is refused.
    bad[16] = 0xFF;  // the format chunk's size
    bad[17] = 0xFF;
    std::string err;
    EXPECT_FALSE(AudioClip::FromWav(bad, "x", err));
    EXPECT_NE(err.find("\"fmt \" runs past the end"), std::string::npos) << err;
    EXPECT_FALSE(AudioClip::FromOgg({'O', 'g', 'g', 'S', 0, 0, 0}, "x", err));
    EXPECT_NE(err.find("not a readable Ogg Vorbis stream"), std::string::npos) << err;
}

TEST_F(AudioClipTest, DamagedOggStreamsAreRefusedWithoutCrashOrLeak) {
    std::ifstream in(std::string(LONGSHOT_FIXTURE_DIR) + "/audio/tone_left.ogg", std::ios::binary);
    const std::vector<uint8_t> good{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(good.size(), 200u);
    // The comment header is the second packet: past the second page's header and segment table, after
    // 0x03 "vorbis", the vendor string's length, the vendor string and the comment count.
    size_t page = 4;
    while (std::memcmp(good.data() + page, "OggS", 4) != 0) ++page;
    // The search began at 4 to step over the first page's own OggS. A page header has 27 bytes,
    // the last of which counts the segment table entries after it, so the packet starts 27 plus
    // that count into the page.
    const size_t packet = page + 27 + good[page + 26];
    uint32_t vendor = 0;
    // The length follows the type byte and the six letters of vorbis, hence 7. Past it and the
    // vendor string, the comment count lies at 11 + vendor and the first comment's length at 15 +
    // vendor.
    std::memcpy(&vendor, good.data() + packet + 7, 4);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        // stb_vorbis cannot allocate the list, then walks the missing list while cleaning up.
        {"2^31 comments", packet + 11 + vendor, 0x7fffffffu},
        // One byte more than the 32-bit length wraps to 0: stb writes the whole "string" into nothing.
        {"a vendor string of 2^32 - 1 bytes", packet + 7, 0xffffffffu},
        {"a comment longer than the packet", packet + 15 + vendor, 0x00100000u},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + c.at, &c.value, 4);
        std::string err;
        EXPECT_FALSE(AudioClip::FromOgg(bytes, "x", err)) << c.what;
        EXPECT_EQ(err, "not a readable Ogg Vorbis stream") << c.what;
    }
    // Cut anywhere, a stream gives the whole packets it has or nothing.
    for (size_t cut : {size_t(30), packet + 5, good.size() / 2, good.size() - 1}) {
        // The cuts fall early in the first page, inside the comment header, half-way and one byte
        // before the end. Either result is accepted, but a clip that is made must have both
        // channels.
        std::string err;
        auto clip =
            AudioClip::FromOgg(std::vector<uint8_t>(good.begin(), good.begin() + long(cut)), "x", err);
        if (clip) EXPECT_EQ(clip->channels, 2) << cut;
    }
    std::string err;
    // One byte over the 32 MiB limit: the message names the limit, not the unreadable content.
    EXPECT_FALSE(AudioClip::FromOgg(std::vector<uint8_t>(AudioClip::kMaxOggBytes + 1), "x", err));
    EXPECT_NE(err.find("more than 33554432"), std::string::npos) << err;
}

TEST_F(AudioClipTest, UnreadableSoundsLoadAsSilenceAfterOneLine) {
    const char* paths[] = {"garbage.wav", "float32.wav", "missing.wav",
                           "music.mp3",   "broken.ogg",  "synth:buzz:1"};
    for (const char* path : paths) {
        // A capture for each path keeps its line count apart from the others.
        LogCapture log;
        std::string err;
        auto clip = Assets::Load<AudioClip>(path, err);
        ASSERT_TRUE(clip) << path << ": the scene still loads";
        EXPECT_TRUE(clip->silent);
        EXPECT_FLOAT_EQ(clip->length(), 0);
        ASSERT_EQ(log.lines().size(), 1u) << path;
        EXPECT_EQ(log.lines()[0].level, Debug::Level::Error);
        EXPECT_EQ(log.lines()[0].text.rfind(std::string(path) + ": ", 0), 0u) << log.lines()[0].text;
        Assets::Load<AudioClip>(path, err);
        EXPECT_EQ(log.lines().size(), 1u) << "loaded once, said once";
    }
    // A silent stand-in plays and ends at once.
    std::string err;
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    LogCapture quiet;
    s->PlayOneShot(Assets::Load<AudioClip>("garbage.wav", err));
    world.Frame();
    world.Frame();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioClipTest, SynthesisedPlaceholders) {
    struct Case {
        const char* spec;
        float length;
    };
    // A spec is a kind and its numbers: click has a fixed length, noise and silence take seconds,
    // and tone takes a frequency and then seconds.
    for (const Case& c : {Case{"synth:click", 0.02f}, Case{"synth:noise:0.2", 0.2f},
                          Case{"synth:tone:440:0.5", 0.5f}, Case{"synth:silence:1", 1}}) {
        std::string err;
        auto clip = AudioClip::Synthesize(c.spec, err);
        ASSERT_TRUE(clip) << err;
        EXPECT_NEAR(clip->length(), c.length, 1e-4) << c.spec;
        int peak = 0;
        for (int16_t v : clip->data) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_EQ(peak > 1000, std::string(c.spec) != "synth:silence:1") << c.spec;
    }
    // Refused in turn: a missing length, a negative one, characters after the number, a tone
    // without a length, an argument for click, and a length of 100 s.
    for (const char* bad : {"synth:noise", "synth:noise:-1", "synth:noise:0.2x", "synth:tone:440",
                            "synth:click:3", "synth:noise:100"}) {
        std::string err;
        EXPECT_FALSE(AudioClip::Synthesize(bad, err)) << bad;
        EXPECT_EQ(err.rfind(std::string(bad) + ": ", 0), 0u) << err;
    }
}
