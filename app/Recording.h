#pragma once
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace ls {
class World;
class Window;
class InputScript;
}  // namespace ls

namespace ls::app {

struct Options;

// A hash of the whole world's state (the `--dump-state` document), for telling two plays apart frame by
// frame.
uint64_t StateHash(const ls::World& world);
// A cheaper hash, of every object's id, active flag and pose and of the game time: taken every frame.
uint64_t PoseHash(const ls::World& world);
std::string HashText(uint64_t hash);
// A hash of the running executable: recordings say which build made them.
std::string BuildId();

// What a recording starts with: the settings that decide the play and the progress it started from.
struct RecordingHeader {
    std::string build;
    uint64_t seed = 1;
    float dt = 1.0f / 60.0f;
    int width = 1280, height = 720;
    std::string scene;
    bool offline = false;
    std::string adPolicy;
    int64_t startDate = 0;
    std::optional<std::string> save, prefs;  // the data folder's files at the start, when there were any
};

// `--record FILE`: every input event of the play (device, bot or script) as an input script line at its
// frame, and per frame what else a replay needs: the frame time when it is not the recorded default, the
// screen size and window focus when they change, and the pose hash after the frame; the whole state's
// hash every kStateEvery frames and after the last one.
class PlayRecorder {
public:
    // Opens the file and writes the header; false with `error` when it cannot be written.
    bool Open(const Options& opt, bool headless, const std::string& scene, std::string& error);
    // Takes over the world's input device (the window's, or none headless) and the input script, so it
    // sees every event in the order the input system applies them.
    void Attach(ls::World& world, ls::Window* window, std::unique_ptr<ls::InputScript> script);
    // Around each frame; BeforeFrame returns the frame time to run.
    float BeforeFrame(float dt);
    void AfterFrame(const ls::World& world);
    // After the last frame, while the world is still there.
    void Close(const ls::World& world);
    static constexpr int kStateEvery = 60;

    std::ofstream& out() { return out_; }
    bool windowed() const { return windowed_; }

private:
    std::ofstream out_;
    std::string path_;
    RecordingHeader header_;
    bool windowed_ = false;
    double realtime_ = 0;
    int lastState_ = -1;
};

// `--input` of a recorded play: the recorded settings are taken before the world exists (a replay plays
// in a fresh data folder holding the recorded progress), the frame times and window states are given
// back frame by frame, and each frame's state is compared with the recorded one.
class Replay {
public:
    // Reads the header of `path` when it is a recording (false otherwise, or with `error` set when the
    // header is broken) and applies it to `opt` for every setting not given on the command line.
    static bool Prepare(const std::string& path, Options& opt, std::string& error);
    static Replay* active();
    // Makes the input script's recording lines known to it; done once at start-up.
    static void RegisterLines();

    int frames() const { return lastFrame_; }
    float BeforeFrame(float dt);
    // False at the first frame whose state differs from the recorded one (the line says which).
    bool AfterFrame(const ls::World& world);
    bool diverged() const { return diverged_; }
    const std::string& divergence() const { return divergence_; }
    int64_t startDate() const { return header_.startDate; }
    // Removes the replay's data folder.
    static void Finish();

private:
    RecordingHeader header_;
    std::string dataDir_;
    std::map<int, float> dt_;
    std::map<int, std::pair<int, int>> screen_;
    std::map<int, bool> focus_;
    std::map<int, std::string> state_, pose_;
    int matched_ = 0;  // the last frame whose whole state matched
    int lastFrame_ = 0;
    bool diverged_ = false;
    std::string divergence_;
    friend struct ReplayLines;
};

}  // namespace ls::app
