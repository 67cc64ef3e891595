/*
 * Plays sounds through AudioSource components on the silent "null" backend and checks what the
 * audio system recorded and how long each sound lasted. A play adds a record to the play log,
 * which the tests read at once; voices then age as the world runs frames, so durations are counted
 * in frames. The play log and active voice count belong to the audio system, so a test that
 * indexes the log either clears it first or checks its size.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace ls;

namespace {
class AudioSourceTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the World already exists when the asset root moves to
    // the fixtures.
    AudioSourceTest() { Assets::SetRoot(std::string(LONGSHOT_FIXTURE_DIR) + "/audio"); }
    // Time scale and asset root are global and would carry over into later tests. This body runs
    // while the World member is still alive.
    ~AudioSourceTest() override {
        Time::SetTimeScale(1);
        Assets::SetRoot(LONGSHOT_DEFAULT_ASSET_DIR);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed load
    // therefore comes back as a null clip.
    std::shared_ptr<AudioClip> Clip(const char* path) {
        std::string err;
        auto c = Assets::Load<AudioClip>(path, err);
        EXPECT_TRUE(c) << err;
        return c;
    }
    AudioSource* Source(const char* name) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        return s;
    }
    World world;
    // Declared after world, and so initialised after it: the audio system is fetched once the
    // World exists.
    AudioSystem* audio = AudioSystem::Get();
};

// The frame count ignores timeScale: 0.2 s is 12 frames, so pitch 0.3 gives 12 / 0.3 = 40 and
// pitch 0.5 gives 24.
struct PitchCase {
    float timeScale;
    float pitch;
    int frames;  // 0.2 s of clip at 60 frames per real second, divided by the pitch
};
}  // namespace

TEST_F(AudioSourceTest, OneShotPlaysInRealTimeAtThePitchTheCallerSet) {
    ASSERT_NE(audio, nullptr);
    EXPECT_STREQ(audio->backendName(), "null") << "headless runs have no device";
    const auto shot = Clip("synth:noise:0.2");
    ASSERT_FLOAT_EQ(shot->length(), 0.2f);
    const PitchCase cases[] = {{0.3f, 0.3f, 40}, {0.3f, 1, 12}, {1, 0.5f, 24}};
    for (const PitchCase& c : cases) {
        Time::SetTimeScale(c.timeScale);
        AudioSource* s = Source("SoundHit");
        s->pitch = c.pitch;
        s->volume = 0.8f;
        // Leaves this shot's record as the only one, at index 0.
        audio->ClearPlayLog();
        const float realtime = Time::realtimeSinceStartup;
        s->PlayOneShot(shot, 0.5f);
        ASSERT_EQ(audio->playLog().size(), 1u);
        const AudioPlayRecord& r = audio->playLog()[0];
        EXPECT_EQ(r.clip, "synth:noise:0.2");
        EXPECT_EQ(r.source, "SoundHit");
        EXPECT_FLOAT_EQ(r.pitch, c.pitch);
        // Source volume times the shot's own scale: 0.8 * 0.5 = 0.4.
        EXPECT_FLOAT_EQ(r.volume, 0.4f);
        EXPECT_TRUE(r.oneShot);
        EXPECT_FLOAT_EQ(r.realtime, realtime);
        EXPECT_FLOAT_EQ(r.time, Time::time);
        // Brackets the end by one frame on either side: at pitch 1 the shot still plays after 11
        // frames and is over after 13.
        world.RunFrames(c.frames - 1);
        EXPECT_TRUE(s->isPlaying()) << "time scale " << c.timeScale << ", pitch " << c.pitch;
        world.RunFrames(2);
        EXPECT_FALSE(s->isPlaying()) << "time scale " << c.timeScale << ", pitch " << c.pitch;
    }
    EXPECT_EQ(audio->activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, LoopingSourceKeepsPlayingPausesAndStops) {
    AudioSource* s = Source("Engine");
    s->clip = Clip("ramp16_mono.wav");  // 0.1 s
    s->loop = true;
    audio->ClearPlayLog();
    s->Play();
    world.RunFrames(200);  // thirty-odd loops
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audio->playLog().size(), 1u) << "a loop is one play";
    EXPECT_TRUE(audio->playLog()[0].loop);
    EXPECT_GE(s->time(), 0);
    EXPECT_LT(s->time(), 0.1f);
    // The 200 frames advance the clock by 199 frame lengths: 3.3167 s is 33 whole passes of 0.1 s
    // plus about 0.0167 s.
    EXPECT_NEAR(s->time(), std::fmod(199 / 60.0, 0.1), 1e-3);

    s->Pause();
    const float held = s->time();
    world.RunFrames(10);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), held);
    s->UnPause();
    world.Frame();
    EXPECT_TRUE(s->isPlaying());

    // The global pause holds every clock, but the sources still count as playing.
    AudioListener::pause = true;
    const float atPause = s->time();
    world.RunFrames(10);
    EXPECT_FLOAT_EQ(s->time(), atPause);
    AudioListener::pause = false;

    // Ending the loop lets the current pass finish.
    s->loop = false;
    // Seven frames are about 0.117 s, longer than the whole clip, so the pass ends wherever it
    // stood.
    world.RunFrames(7);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndWhatEndsASound) {
    // From a scene: the source plays its clip when it wakes, and the record says how.
    std::string err;
    ASSERT_TRUE(world.LoadSceneDocument(Json::parse(R"({"objects": [
        {"name": "Ambience", "position": [1, 2, 3],
         "components": [{"type": "AudioSource", "clip": "ramp16_mono.wav", "loop": true, "volume": 0.3,
                         "spatialBlend": 1, "pitch": 1.5}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "ramp16_mono.wav", "playOnAwake": false}]},
        {"name": "Camera", "components": [{"type": "AudioListener"}]}]})"),
                                        "sounds.json", err))
        << err;
    // Only Ambience is logged, since Quiet turns playOnAwake off.
    ASSERT_EQ(audio->playLog().size(), 1u);
    const AudioPlayRecord& r = audio->playLog()[0];
    EXPECT_EQ(r.clip, "ramp16_mono.wav");
    EXPECT_EQ(r.source, "Ambience");
    EXPECT_FLOAT_EQ(r.volume, 0.3f);
    EXPECT_FLOAT_EQ(r.pitch, 1.5f);
    EXPECT_FLOAT_EQ(r.spatialBlend, 1);
    EXPECT_TRUE(r.loop);
    EXPECT_EQ(r.position, Vector3(1, 2, 3));
    auto* ambience = GameObject::Find("Ambience")->GetComponent<AudioSource>();
    EXPECT_TRUE(ambience->isPlaying());
    EXPECT_FALSE(GameObject::Find("Quiet")->GetComponent<AudioSource>()->isPlaying());

    // Deactivating stops it; activating again plays it again.
    ambience->gameObject()->SetActive(false);
    EXPECT_FALSE(ambience->isPlaying());
    {
        LogCapture log;
        ambience->Play();
        ambience->PlayOneShot(ambience->clip);
        // Both calls are refused, yet a single message is expected for the pair.
        EXPECT_EQ(log.Count("cannot play while disabled"), 1);
    }
    EXPECT_EQ(audio->playLog().size(), 1u);
    ambience->gameObject()->SetActive(true);
    EXPECT_TRUE(ambience->isPlaying());
    EXPECT_EQ(audio->playLog().size(), 2u);

    // Destroying the object ends its sounds with it.
    ambience->PlayOneShot(Clip("synth:tone:440:1"));
    // The restarted loop and the one-shot hold a voice each.
    EXPECT_EQ(audio->activeVoiceCount(), 2);
    Destroy(ambience->gameObject());
    world.Frame();
    world.Frame();
    EXPECT_EQ(audio->activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ManyOneShotsReuseTheOldestVoices) {
    AudioSource* s = Source("Gun");
    const auto tick = Clip("synth:tone:880:1");
    // Five more than the voices available, each a second long, so none frees itself before the
    // limit is reached.
    for (int i = 0; i < AudioSystem::kMaxVoices + 5; ++i) s->PlayOneShot(tick);
    EXPECT_EQ(audio->activeVoiceCount(), AudioSystem::kMaxVoices);
    EXPECT_TRUE(s->isPlaying());
    // 61 frames are just over the tone's one second.
    world.RunFrames(61);
    EXPECT_EQ(audio->activeVoiceCount(), 0);
}
