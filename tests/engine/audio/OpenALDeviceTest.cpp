/*
 * Renders a looping tone through the real OpenAL backend into a wave file and measures which
 * stereo channel is louder. The configuration and environment must be in place before the World is
 * created, and the World must be gone before the file is read back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavReader.h"
#include "engine/core/World.h"

using namespace ls;

// OpenAL Soft's wave-file output stands in for a sound card, so the device path runs for real: the mix
// it writes shows where our axes put a sound.
TEST(OpenALDeviceTest, PositionedSoundIsHeardOnTheListenersSide) {
    // mkdtemp fills in the trailing X characters in place, hence the writable buffer.
    std::string dir = (std::filesystem::temp_directory_path() / "longshot-al-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(dir.data()));
    const std::string conf = dir + "/alsoft.conf", out = dir + "/mix.wav";
    // The temporary stream closes at the end of this statement, so the configuration is on disk
    // before OpenAL looks for it.
    std::ofstream(conf)
        << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 22050\n"
           "hrtf = false\n[wave]\nfile = "
        << out << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    AudioSystem::SetPreferredBackend(AudioBackendKind::OpenAL);
    {
        World world;
        // The preference outlives this World, so it is put back as soon as the backend has been
        // chosen.
        AudioSystem::SetPreferredBackend(AudioBackendKind::Auto);
        AudioSystem* audio = AudioSystem::Get();
        if (!audio->hasDevice()) GTEST_SKIP() << "OpenAL Soft's wave output is not available";
        EXPECT_STREQ(audio->backendName(), "openal");

        // The listener faces +x, so -z is on its right.
        GameObject* ear = GameObject::Create("Camera");
        ear->transform()->setRotation(Quaternion::Euler(0, 90, 0));
        ear->AddComponent<AudioListener>();
        auto* s = GameObject::Create("Trex")->AddComponent<AudioSource>();
        s->transform()->setPosition({0, 0, -3});
        s->spatialBlend = 1;
        s->loop = true;
        std::string err;
        s->clip = AudioClip::Synthesize("synth:tone:440:1", err);
        s->Play();
        // The device mixes in real time, so the sleeps give it at least 0.4 s of sound; frames
        // alone would pass too quickly.
        for (int i = 0; i < 40; ++i) {
            world.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(s->isPlaying());
    }
    std::ifstream in(out, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PcmSound mix;
    std::string err;
    ASSERT_TRUE(ReadWav(bytes.data(), bytes.size(), mix, err)) << err;
    ASSERT_EQ(mix.channels, 2);
    double left = 0, right = 0;
    // Samples are interleaved left, right; the bound drops an unpaired last sample.
    for (size_t i = 0; i + 1 < mix.samples.size(); i += 2) {
        left += std::abs(mix.samples[i]);
        right += std::abs(mix.samples[i + 1]);
    }
    // Tells a silent mix apart from one that leans to the wrong side.
    EXPECT_GT(right, 0) << "the tone was mixed";
    EXPECT_GT(right, 2 * left) << "left " << left << ", right " << right;
    std::filesystem::remove_all(dir);
}
