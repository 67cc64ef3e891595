#include "app/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <vector>

#include "app/FrameTimes.h"
#include "app/Options.h"
#include "app/Recording.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "game/bot/AdWatcher.h"
#include "game/bot/MenuPilot.h"
#include "game/bot/SniperBot.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/ObjectivesManager.h"

namespace ls::app {

namespace {
// A menu screen that shows nothing to press for this long (seconds of unscaled time: the menus and the
// end of a play may hold the game time) is stuck.
constexpr float kMenuPatience = 30;
constexpr int kSurvivalWaves = 10;
constexpr float kLookSeconds = 2;
constexpr int kUncounted = 1 << 30;
constexpr int kLoadFrames = 3;

// The process's resident memory (VmRSS), in KiB; 0 where the kernel does not say.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The slowest frames of a run (scene loads apart), each with what the engine says it spent where.
class SlowFrames {
public:
    void Offer(int frame, float ms, float cpuMs, const FrameProfile& profile, const std::string& scene) {
        if (kept_.size() == kKept && ms <= kept_.back().ms) return;
        Entry e{frame, Time::time, ms, cpuMs, profile, scene};
        kept_.insert(std::upper_bound(kept_.begin(), kept_.end(), e,
                                      [](const Entry& a, const Entry& b) { return a.ms > b.ms; }),
                     std::move(e));
        if (kept_.size() > kKept) kept_.pop_back();
    }
    void Print() const {
        for (const Entry& e : kept_) {
            std::string parts;
            char buf[96];
            for (int p = 0; p < FrameProfile::kPhases; ++p) {
                if (e.profile.micros[p] < 50) continue;
                std::snprintf(buf, sizeof buf, ", %s %.2f", FrameProfile::PhaseName(p),
                              e.profile.micros[p] / 1000);
                parts += buf;
            }
            std::printf(
                "autoplay: slow frame %d (%.1f s, %s): %.2f ms (%.2f ms of CPU)%s; %d physics steps, %d "
                "starts, %d copies, %d destroyed\n",
                e.frame, e.time, e.scene.c_str(), e.ms, e.cpuMs, parts.c_str(), e.profile.physicsSteps,
                e.profile.starts, e.profile.copies, e.profile.destroyed);
        }
    }

private:
    static constexpr size_t kKept = 8;
    struct Entry {
        int frame;
        float time, ms, cpuMs;
        FrameProfile profile;
        std::string scene;
    };
    std::vector<Entry> kept_;
};

// CPU time of the calling thread, in milliseconds: a frame whose wall time is far above it was
// preempted by the machine rather than slow of itself.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void Say(const std::string& line) {
    std::printf("[%7.2f s] %s\n", Time::time, line.c_str());
    std::fflush(stdout);
}

// The way from the first scene into the play and on from its result, one screen at a time, by the
// buttons a player presses.
class Autoplay {
public:
    explicit Autoplay(const Options& opt) : opt_(opt) {
        level_ = opt.level > 0 ? opt.level : 1;
        lastLevel_ = opt.level > 0 ? opt.level : kLevels;
    }

    // After every frame; false when the run is over (outcome() says how).
    bool Step(World& world) {
        const std::string& scene = world.activeSceneName();
        if (scene != scene_) {
            scene_ = scene;

            sceneSince_ = Time::unscaledTime;
            pressed_.clear();
        }
        if (pilot_.Step()) return true;
        if (ads_.Step()) {
            if (bot_) bot_->Covered();  // the revive's ad, perhaps
            return true;
        }
        if (scene == "GameplayScene") return Play();
        bot_.reset();
        if (scene == "Mainmenu") return Press("PLAY");
        if (scene == "ModeSelection") return ChooseMode();
        if (scene == "LevelSelection") return ChooseLevel();
        if (scene == "GameOver") return Result();
        // The terms and splash screens go on by themselves.
        return Waiting("the " + scene + " screen");
    }

    bool won() const { return won_; }
    // The counts of the plays over and of the one going on.
    void Tally(int& s, int& h, int& k, int& r) const {
        s = shots, h = hits, k = kills, r = revives;
        if (bot_ && bot_->outcome() == SniperBot::Outcome::Playing)
            s += bot_->shots(), h += bot_->hits(), k += bot_->kills(), r += bot_->revives();
    }
    const std::string& why() const { return why_; }
    int shots = 0, hits = 0, kills = 0, revives = 0, levelsWon = 0, restarts = 0;

private:
    bool Stop(const std::string& why) {
        why_ = why;
        return false;
    }
    // A hunt or a survival of several goals gets the level's time for each of them.
    void LimitByGoal() {
        if (bot_ && bot_->goal > 1 && bot_->goal != kUncounted)
            bot_->timeLimit = SniperBot{}.timeLimit * static_cast<float>(bot_->goal);
    }
    bool Waiting(const std::string& what) {
        if (Time::unscaledTime - sceneSince_ < kMenuPatience) return true;
        char scale[48];
        std::snprintf(scale, sizeof scale, " (time scale %g)", Time::timeScale);
        return Stop("softlock: " + what + " showed nothing to press for " +
                    std::to_string(int(kMenuPatience)) + " s" + scale);
    }
    // A button pressed once per visit to its screen; then the screen is given time to move on.
    bool Press(const std::string& label) {
        if (pressed_ == label) return Waiting("the " + scene_ + " screen after \"" + label + "\"");
        if (!pilot_.Click(label)) return Waiting("\"" + label + "\" on the " + scene_ + " screen");
        pressed_ = label;
        sceneSince_ = Time::unscaledTime;
        return true;
    }
    bool ChooseMode() {
        if (opt_.mode == "campaign") return Press("CAMPAIGN");
        const std::string name = opt_.mode == "hunter" ? "HUNTER" : "SURVIVAL";
        // Hunter and Survival ask for a confirmation on their panel.
        if (pressed_ == name && MenuPilot::Find("PLAY")) {
            pressed_.clear();
            pilot_.Click("PLAY");
            pressed_ = "PLAY";
            sceneSince_ = Time::unscaledTime;
            return true;
        }
        // The screen shows the locks once it has read the progress: a moment to look.
        if (pressed_.empty() && !MenuPilot::Find(name) && Time::unscaledTime - sceneSince_ > kLookSeconds)
            return Stop(opt_.mode + " is locked on the mode screen (it unlocks at level " +
                        (opt_.mode == "hunter" ? "11" : "21") + ", or after three rewarded ads)");
        return Press(name);
    }

    bool ChooseLevel() {
        const std::string label = std::to_string(level_);
        if (pressed_.empty() && !MenuPilot::Find(label) && Time::unscaledTime - sceneSince_ > kLookSeconds)
            return Stop("Campaign level " + label + " is locked on the level list");
        return Press(label);
    }

    bool Play() {
        GamePlayScene* game = GamePlayScene::instance.get();
        // A restarted play is a new one.
        if (bot_ && game && game != played_.get() && bot_->outcome() != SniperBot::Outcome::Playing) {
            bot_.reset();
            pressed_.clear();
        }
        if (bot_ && bot_->outcome() != SniperBot::Outcome::Playing &&
            bot_->outcome() != SniperBot::Outcome::Won)
            return Press("Restart");
        if (!bot_) {
            played_ = game;
            bot_ = std::make_unique<SniperBot>();
            bot_->say = Say;
            if (opt_.mode == "survival") bot_->goal = opt_.goal > 0 ? opt_.goal : kSurvivalWaves;
            if (opt_.mode == "hunter") bot_->goal = opt_.goal > 0 ? opt_.goal : kUncounted;
            everyObjective_ = opt_.mode == "hunter" && opt_.goal <= 0;
            LimitByGoal();
        }
        if (bot_->outcome() == SniperBot::Outcome::Won) return Waiting("the won play");  // on to its result
        // Every objective of the hunt, once the objectives are there to count.
        if (everyObjective_)
            if (ObjectivesManager* obj = ObjectivesManager::instance.get();
                obj && !obj->targetsCount.empty()) {
                bot_->goal = static_cast<int>(obj->targetsCount.size());
                everyObjective_ = false;
                LimitByGoal();
            }
        if (GamePlayScene* game = GamePlayScene::instance.get();
            game && opt_.mode == "campaign" && !checked_) {
            checked_ = true;
            if (game->currentLevel() != level_)
                return Stop("Campaign level " + std::to_string(level_) +
                            " was chosen but the play is level " + std::to_string(game->currentLevel()));
        }
        if (bot_->Step()) return true;
        if (bot_->outcome() == SniperBot::Outcome::Playing) return true;  // no gameplay yet
        shots += bot_->shots();
        hits += bot_->hits();
        kills += bot_->kills();
        revives += bot_->revives();
        if (bot_->outcome() != SniperBot::Outcome::Won) {
            // With frames to fill (a soak), a lost Hunter or Survival play is restarted as a player would.
            if (opt_.frames < 0 || opt_.mode == "campaign" || bot_->outcome() != SniperBot::Outcome::Lost)
                return Stop(bot_->why());
            ++restarts;
            why_ = bot_->why();
            Say("restarting after: " + why_);
            pressed_.clear();
            sceneSince_ = Time::unscaledTime;
            return true;
        }
        ++levelsWon;
        sceneSince_ = Time::unscaledTime;
        checked_ = false;
        if (opt_.mode != "campaign" || level_ >= lastLevel_) {
            won_ = true;
            return false;
        }
        ++level_;
        return true;
    }
    // The result screen of a won level leads to the next one through the level list.
    bool Result() { return Press("Next level"); }

    const Options& opt_;
    MenuPilot pilot_;
    AdWatcher ads_;
    std::unique_ptr<SniperBot> bot_;
    Ref<GamePlayScene> played_;
    std::string scene_, pressed_, why_;
    float sceneSince_ = 0;
    int level_ = 1, lastLevel_ = kLevels;
    bool checked_ = false, won_ = false, everyObjective_ = false;
};
}  // namespace

int RunAutoplay(World& world, const Options& opt, Window* window, PlayRecorder* recorder, int& framesRan,
                std::string& why) {
    Autoplay play(opt);
    const auto wall = std::chrono::steady_clock::now();
    FrameTimes frameMs, frameCpuMs;
    SlowFrames slow;
    long memoryStart = 0;
    int loads = 0, loadedAt = 0;
    float longestLoad = 0;
    float dt = opt.dt;
    framesRan = 0;
    bool going = true;
    for (; going && (opt.frames < 0 || framesRan < opt.frames) && !world.quitRequested; ++framesRan) {
        if (recorder) dt = recorder->BeforeFrame(dt);
        const auto before = std::chrono::steady_clock::now();
        const double cpuBefore = ThreadCpuMs();
        const GamePlayScene* game = GamePlayScene::instance.get();
        const std::string scene = world.activeSceneName();
        world.Frame(dt);
        const float ms =
            std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - before).count();
        const auto cpuMs = static_cast<float>(ThreadCpuMs() - cpuBefore);
        // A frame that loads a scene and the first ones after it (which start its objects and bake its
        // navigation) are a loading screen's, counted apart.
        if (scene != world.activeSceneName() || game != GamePlayScene::instance.get()) {
            ++loads;
            loadedAt = framesRan;
        }
        if (framesRan - loadedAt < kLoadFrames) {
            longestLoad = std::max(longestLoad, ms);
        } else {
            frameMs.Add(ms);
            frameCpuMs.Add(cpuMs);
            slow.Offer(framesRan, ms, cpuMs, world.lastFrame(), world.activeSceneName());
        }
        // Memory is first read once the first play is up: what the menus and the play's scene take.
        if (!memoryStart && GamePlayScene::instance && framesRan - loadedAt == kLoadFrames)
            memoryStart = ResidentKiB();
        if (recorder) recorder->AfterFrame(world);
        if (window) dt = window->Pace();
        going = play.Step(world);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    int shots = 0, hits = 0, kills = 0, revives = 0;
    play.Tally(shots, hits, kills, revives);
    std::printf(
        "autoplay: %s; %d shots, %d hits, %d kills, %d won, %d revives, %.1f s of game time, %.1f s real "
        "time\n",
        play.won() ? "won" : "not won", shots, hits, kills, play.levelsWon, revives, Time::time, seconds);
    std::printf(
        "autoplay: frame time p50 %.2f ms, p99 %.2f ms, max %.2f ms; resident memory %ld KiB when "
        "the first play is up, %ld KiB at the end; %d scene loads (longest %.0f ms); %d restarts\n",
        frameMs.At(0.5), frameMs.At(0.99), frameMs.max(), memoryStart, ResidentKiB(), loads, longestLoad,
        play.restarts);
    // The same frames by the CPU time the game's thread spent in them: the wall time less the time the
    // machine gave to others.
    std::printf("autoplay: frame CPU time p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", frameCpuMs.At(0.5),
                frameCpuMs.At(0.99), frameCpuMs.max());
    slow.Print();
    if (play.won()) return 0;
    why = "autoplay: " +
          (play.why().empty() ? std::string("the run ended before the play was won") : play.why());
    return 1;
}

}  // namespace ls::app
