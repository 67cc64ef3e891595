/*
 * Writes a play down as JSON lines, and plays such a recording back while checking that it goes
 * the same way. PlayRecorder writes the header in Open, takes over the input device in Attach, and
 * is then called before and after each frame until Close. For a replay, Prepare must run before
 * the world exists and RegisterLines before the script is loaded; the script's recording lines
 * then fill maps keyed by frame in one shared Replay. Its BeforeFrame gives the recorded
 * conditions back and its AfterFrame compares hashes, so both sides must number frames and compute
 * hashes alike.
 */
#include "app/Recording.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/Options.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Window.h"
#include "engine/reflect/StateDump.h"
#include "engine/render/Screen.h"

namespace ls::app {

namespace {
using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr int kVersion = 1;
// Open reads the save under this name and Prepare writes it back under the same one.
constexpr const char* kSaveFile = "Saved GameData";
// Recordings hold hashes made with these numbers, so a change to either makes earlier recordings
// fail at their first compared frame.
constexpr uint64_t kFnvBasis = 1469598103934665603ull, kFnvPrime = 1099511628211ull;

// Each byte is mixed in by an XOR and then a multiplication that wraps at 64 bits. Passing an
// earlier result as `h` continues that hash, so hashing two pieces in turn equals hashing them
// joined; PoseHash relies on this.
uint64_t Fnv(const char* data, size_t n, uint64_t h = kFnvBasis) {
    for (size_t i = 0; i < n; ++i) {
        // Without the cast, a byte of 128 or more would be sign-extended where char is signed and
        // would flip the upper bits of the hash too.
        h ^= static_cast<unsigned char>(data[i]);
        h *= kFnvPrime;
    }
    return h;
}

// Turns raw file bytes into text a JSON string can hold, as they need not be valid UTF-8. Each
// byte gives two lower-case digits, high half first: 74 becomes "4a".
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}
// The reverse of Hex: "4a" gives 4 * 16 + 10 = 74. An odd length or any character outside 0-9 and
// a-f, capitals included, is refused; `out` may then hold the bytes decoded so far.
bool Unhex(const std::string& hex, std::string& out) {
    if (hex.size() % 2) return false;
    auto nibble = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// Gives no value when the path is not a regular file or cannot be opened, but an empty string for
// an empty file, so a header can tell "no save" from "an empty save".
std::optional<std::string> ReadFile(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The engine's button and axis names by index, as the input script reads them back.
const char* kButtonNames[] = {"Jump", "Fire1", "Fire2", "Fire3", "Submit", "Cancel"};
const char* kAxisNames[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};
// EventLine indexes this array with the event's id, so the order must follow the gamepad axis ids.
const char* kPadAxes[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
// Indexed by the numeric value of the touch phase, so the order must follow that enum.
const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};

// Finds the name for an index by asking the engine's own name-to-index function about each
// candidate. The order of `names` therefore does not matter; an index that none of them maps to
// gives nullptr.
template <size_t N>
const char* NameByIndex(const char* (&names)[N], int i, int (*index)(std::string_view)) {
    for (const char* n : names)
        if (index(n) == i) return n;
    return nullptr;
}

Json Pair(Vector2 v) {
    return Json::array({v.x, v.y});
}

// One event as the input script writes it; null for an event the script cannot say.
Json EventLine(const InputEvent& e, int frame) {
    // The inner braces start with a string, so the JSON library builds an object, {"frame": N},
    // and not an array.
    Json j = {{"frame", frame}};
    using T = InputEvent::Type;
    switch (e.type) {
        case T::Key: {
            const std::string_view name = KeyCodeName(e.key);
            if (name.empty()) return nullptr;
            j["key"] = std::string(name);
            j["down"] = e.down;
            break;
        }
        case T::MousePosition:
            j["mouse"] = Pair(e.value);
            break;
        case T::MouseDelta:
            j["mouseDelta"] = Pair(e.value);
            break;
        case T::Scroll:
            j["scroll"] = Pair(e.value);
            break;
        case T::Touch:
            j["touch"] = e.id;
            j["phase"] = kPhases[static_cast<int>(e.phase)];
            j["pos"] = Pair(e.value);
            break;
        case T::GamepadAxis:
            // The id is used as an array index below, so only 0 to 5 may pass; another id gives no
            // line.
            if (e.id < 0 || e.id >= static_cast<int>(std::size(kPadAxes))) return nullptr;
            j["gamepadAxis"] = kPadAxes[e.id];
            j["value"] = e.value.x;
            break;
        case T::GamepadConnected:
            j["gamepad"] = e.down;
            break;
        case T::Button: {
            const char* n = NameByIndex(kButtonNames, e.id, &Input::ButtonIndex);
            if (!n) return nullptr;
            j["button"] = n;
            j["down"] = e.down;
            break;
        }
        case T::Axis: {
            const char* n = NameByIndex(kAxisNames, e.id, &Input::AxisIndex);
            if (!n) return nullptr;
            j["axis"] = n;
            j["value"] = e.value.x;
            break;
        }
    }
    return j;
}

// The device of a recorded play: the window's events (none headless) and the script's, each written down
// as the input system receives it, after what the bot or a test injected for this frame.
class RecordingBackend final : public InputBackend {
public:
    RecordingBackend(PlayRecorder& rec, Window* window, std::unique_ptr<InputScript> script)
        : rec_(rec), window_(window), script_(std::move(script)) {
        // The size at the start comes from the screen itself, so the first Poll writes a screen
        // line only if the size has changed since.
        width_ = Screen::width();
        height_ = Screen::height();
    }
    void Poll(std::vector<InputEvent>& out) override {
        if (window_) window_->PollEvents(out);
        if (script_) script_->Feed(out);
        // The lines are stamped with the number of the frame being run, the same number under
        // which Replay::BeforeFrame looks them up.
        const int frame = Time::frameCount;
        // A window that was resized or lost its focus plays on differently: the replay is told.
        if (Screen::width() != width_ || Screen::height() != height_) {
            width_ = Screen::width();
            height_ = Screen::height();
            rec_.out() << Json({{"frame", frame}, {"screen", {width_, height_}}}).dump() << '\n';
        }
        if (Application::isFocused != focused_) {
            focused_ = Application::isFocused;
            rec_.out() << Json({{"frame", frame}, {"focus", focused_}}).dump() << '\n';
        }
        // Goes through the whole list, including events that were in it before this call. An event
        // without a script form gets no line but stays in `out`, so the recorded play still
        // receives it.
        for (const InputEvent& e : out) {
            Json line = EventLine(e, frame);
            if (!line.is_null()) rec_.out() << line.dump() << '\n';
        }
    }

private:
    PlayRecorder& rec_;
    Window* window_;
    std::unique_ptr<InputScript> script_;
    int width_ = 0, height_ = 0;
    bool focused_ = true;
};

// Holds the one replay of the process; empty until ActiveOrNew is first called, which is how
// active() can tell that nothing is being replayed.
std::unique_ptr<Replay>& Active() {
    static std::unique_ptr<Replay> r;
    return r;
}
// Called both by Prepare and by the script's recording lines, so whichever comes first creates the
// replay and the other adds to it.
Replay& ActiveOrNew() {
    if (!Active()) Active() = std::make_unique<Replay>();
    return *Active();
}

// Fills `out` from the header object. A missing key takes its default, while a key of the wrong
// type makes the JSON library throw, which is turned into `error`. After a failure `out` may be
// partly filled and must not be used.
bool ParseHeader(const Json& h, RecordingHeader& out, std::string& error) {
    if (!h.is_object()) {
        error = "\"recording\" must be an object";
        return false;
    }
    try {
        out.build = h.value("build", std::string());
        // The type of the default is also the type read, hence uint64_t{1} here and int64_t{0} for
        // the date: a plain int would cut large values.
        out.seed = h.value("seed", uint64_t{1});
        out.dt = h.value("dt", 1.0f / 60.0f);
        out.width = h.value("width", 1280);
        out.height = h.value("height", 720);
        out.scene = h.value("scene", std::string());
        out.offline = h.value("offline", false);
        out.adPolicy = h.value("adPolicy", std::string());
        out.startDate = h.value("startDate", int64_t{0});
        std::string bytes;
        // A key that is absent leaves its optional without a value, which later means that no such
        // file is written for the replay.
        for (const char* key : {"save", "prefs"})
            if (h.contains(key) && h[key].is_string()) {
                if (!Unhex(h[key].get<std::string>(), bytes)) {
                    error = std::string("\"") + key + "\" must be hexadecimal bytes";
                    return false;
                }
                (std::string(key) == "save" ? out.save : out.prefs) = bytes;
            }
    } catch (const Json::exception& e) {
        error = std::string("bad recording header: ") + e.what();
        return false;
    }
    // The frame time is tested as a negated range, so a NaN, which fails every comparison, is
    // refused as well. 0 is refused and 1 is accepted.
    if (!(out.dt > 0 && out.dt <= 1) || out.width < 1 || out.height < 1 || out.width > kMaxScreenSide ||
        out.height > kMaxScreenSide) {
        error = "the recording header's frame time or screen size is out of range";
        return false;
    }
    return true;
}
}  // namespace

// Hashes the compact JSON text of the full state document, so any difference in that text changes
// the result. Building the document is the costly part, which is why AfterFrame does it only every
// kStateEvery frames.
uint64_t StateHash(const World& world) {
    const std::string text = DumpWorld(world).dump();
    return Fnv(text.data(), text.size());
}

uint64_t PoseHash(const World& world) {
    uint64_t h = kFnvBasis;
    // Hashes the memory of `v` as it is, so pass only plain values without padding or pointers;
    // this is why the vector and quaternion parts below are added one at a time.
    auto add = [&h](const auto& v) { h = Fnv(reinterpret_cast<const char*>(&v), sizeof v, h); };
    add(Time::time);
    add(world.objects().size());
    for (const auto& go : world.objects()) {
        add(go->GetInstanceID());
        add(go->activeSelf());
        const Vector3 p = go->transform()->position();
        const Quaternion q = go->transform()->rotation();
        add(p.x), add(p.y), add(p.z), add(q.x), add(q.y), add(q.z), add(q.w);
    }
    return h;
}

// Always 16 lower-case digits, padded with zeros: 255 gives "00000000000000ff". Replay compares
// these texts, so the form must stay fixed; with the closing zero it takes 17 of the 20 bytes.
std::string HashText(uint64_t hash) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

// Hashes the whole executable file, so it is done once and kept for later calls. Where
// /proc/self/exe cannot be read, the id is "unknown".
std::string BuildId() {
    static const std::string id = [] {
        const std::optional<std::string> exe = ReadFile("/proc/self/exe");
        return exe ? HashText(Fnv(exe->data(), exe->size())) : std::string("unknown");
    }();
    return id;
}

// ---------------------------------------------------------------------------------------------------------
// Recording

bool PlayRecorder::Open(const Options& opt, bool headless, const std::string& scene, std::string& error) {
    path_ = opt.record;
    // An existing file at this path is emptied here, before anything else of the recording is
    // known to work.
    out_.open(path_, std::ios::out | std::ios::trunc);
    if (!out_) {
        error = "--record: cannot write " + path_;
        return false;
    }
    header_.build = BuildId();
    header_.seed = opt.seed;
    header_.dt = opt.dt;
    header_.width = opt.width;
    header_.height = opt.height;
    header_.scene = scene;
    header_.offline = opt.offline;
    // The bot closes full-screen ads unless told otherwise: the replay must too.
    header_.adPolicy = opt.adPolicy.empty() && opt.autoplay ? std::string(kBotAdPolicy) : opt.adPolicy;
    // A window's play runs on today's date, a headless one on the fixed date of headless runs.
    header_.startDate = headless ? WorldOptions().startDate : Time::Now();
    // The save and preferences are read before the play starts, so the header holds the progress
    // it began with and not what it later wrote.
    const fs::path data = DataFolder::persistentDataPath();
    header_.save = ReadFile(data / kSaveFile);
    header_.prefs = ReadFile(data / std::string(PlayerPrefs::kFileName));
    Json h = {{"version", kVersion},          {"build", header_.build},
              {"seed", header_.seed},         {"dt", header_.dt},
              {"width", header_.width},       {"height", header_.height},
              {"scene", header_.scene},       {"offline", header_.offline},
              {"adPolicy", header_.adPolicy}, {"startDate", header_.startDate}};
    if (header_.save) h["save"] = Hex(*header_.save);
    if (header_.prefs) h["prefs"] = Hex(*header_.prefs);
    // The header has to come first: Prepare looks only at the first line that is neither blank nor
    // a # comment.
    out_ << Json({{"recording", h}}).dump() << '\n';
    // Lines an input script hands to other services (scripted ad outcomes) come along as they are.
    if (!opt.inputFile.empty()) {
        std::ifstream in(opt.inputFile);
        std::string line;
        while (std::getline(in, line)) {
            Json j = Json::parse(line, nullptr, false);
            // Lines with "frame" or "time" are left out because their events reach the file
            // through Poll; copied here as well, they would be played twice. A "recording" line
            // would be a second header. Lines that do not parse are no object and are dropped too.
            if (j.is_object() && !j.contains("frame") && !j.contains("time") && !j.contains("recording"))
                out_ << line << '\n';
        }
    }
    if (!out_) {
        error = "--record: cannot write " + path_;
        return false;
    }
    return true;
}

void PlayRecorder::Attach(World& world, Window* window, std::unique_ptr<InputScript> script) {
    // Remembered for Close, which must take the clocks away again only if they were set here.
    windowed_ = window != nullptr;
    if (InputSystem* in = world.GetSubsystem<InputSystem>())
        in->SetBackend(std::make_unique<RecordingBackend>(*this, window, std::move(script)));
    if (windowed_) {
        // A window's real-time clock and date advance with its frames, as a headless run's do, so the
        // replay's real-time windows (the bullet camera's, the ads') fall on the same frames.
        Time::SetRealtimeClock([this] { return realtime_; });
        // The start date is copied into the clock, while the running time is read through `this`
        // at each call. The cast drops fractions: after 90.7 seconds of frames the clock reads
        // start + 90.
        const int64_t start = header_.startDate;
        Time::SetWallClock([this, start] { return start + static_cast<int64_t>(realtime_); });
    }
}

// Call once per frame, before it runs: the sum of these times is what the clocks set in Attach
// show.
float PlayRecorder::BeforeFrame(float dt) {
    realtime_ += dt;
    // The frame has not begun, so its number is still one ahead of the counter. The comparison is
    // exact, so even the smallest departure from the header's frame time gets a line.
    if (dt != header_.dt) out_ << Json({{"frame", Time::frameCount + 1}, {"dt", dt}}).dump() << '\n';
    return dt;
}

void PlayRecorder::AfterFrame(const World& world) {
    const int frame = Time::frameCount;
    out_ << Json({{"frame", frame}, {"pose", HashText(PoseHash(world))}}).dump() << '\n';
    // With kStateEvery at 60, frames 60, 120, 180 and so on get a state line besides their pose
    // line.
    if (frame % kStateEvery == 0) {
        out_ << Json({{"frame", frame}, {"state", HashText(StateHash(world))}}).dump() << '\n';
        lastState_ = frame;
    }
}

void PlayRecorder::Close(const World& world) {
    // Makes a second call, or a call on a recorder that never opened its file, do nothing.
    if (!out_.is_open()) return;
    // Adds the closing state unless AfterFrame has just written it: a play ending at frame 130
    // gets one for 130, a play ending at 120 gets no second one.
    if (lastState_ != Time::frameCount)
        out_ << Json({{"frame", Time::frameCount}, {"state", HashText(StateHash(world))}}).dump() << '\n';
    out_.close();
    // The clocks point into this recorder; a window's world that outlives it reads the real ones again.
    if (windowed_) {
        Time::SetRealtimeClock({});
        Time::SetWallClock({});
    }
}

// ---------------------------------------------------------------------------------------------------------
// Replay

struct ReplayLines {
    // {"frame": N, KEY: VALUE}: the frame, or false with `error`.
    static bool Frame(const Json& j, int& frame, std::string& error) {
        // The tests run from left to right: the key must exist and be an integer before it is
        // read. The limit of 1 << 30, compared as long long, keeps the later conversion to int
        // from losing anything.
        if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long long>() < 1 ||
            j["frame"].get<long long>() > (1 << 30)) {
            error = "a recording's line needs \"frame\": a frame number, 1 or more";
            return false;
        }
        frame = static_cast<int>(j["frame"].get<long long>());
        return true;
    }
    static ScriptLineKind Kind(const char* key, bool (*valid)(const Json&), const char* what,
                               void (*store)(Replay&, int, const Json&)) {
        // Builds the two halves of a line kind. `check` only validates and reports, leaving the
        // replay alone; `take` parses the line again and stores its value without testing it, so
        // it must be given only lines that `check` has passed.
        ScriptLineKind k;
        k.check = [key, valid, what](const std::string& line, std::string& error) {
            const Json j = Json::parse(line, nullptr, false);
            int frame = 0;
            if (!Frame(j, frame, error)) return false;
            // `j` is const, so looking up a missing key does not create it: the line must hold
            // `key` by the time it gets here.
            if (!valid(j[key])) {
                error = std::string("\"") + key + "\" must be " + what;
                return false;
            }
            return true;
        };
        k.take = [key, store](const std::string& line) {
            const Json j = Json::parse(line, nullptr, false);
            Replay& r = ActiveOrNew();
            const int frame = j["frame"].get<int>();
            store(r, frame, j[key]);
            // Lines may come in any frame order, as the highest number is kept. Since a recorder
            // writes a pose line after every frame, this becomes the length of the recorded play.
            r.lastFrame_ = std::max(r.lastFrame_, frame);
        };
        return k;
    }
};

// Each kind stores into a map by frame, so of two lines with the same key and frame the later one
// wins. The header is only validated here.
void Replay::RegisterLines() {
    ScriptLineKind header;
    header.check = [](const std::string& line, std::string& error) {
        RecordingHeader h;
        return ParseHeader(Json::parse(line, nullptr, false)["recording"], h, error);
    };
    header.take = [](const std::string&) {};  // read before the world exists (Prepare)
    RegisterScriptLineKind("recording", header);
    RegisterScriptLineKind(
        "dt",
        ReplayLines::Kind(
            "dt", [](const Json& v) { return v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1; },
            "seconds from 0 to 1", [](Replay& r, int f, const Json& v) { r.dt_[f] = v.get<float>(); }));
    RegisterScriptLineKind("screen", ReplayLines::Kind(
                                         "screen",
                                         [](const Json& v) {
                                             // The array's shape and the integer types are tested
                                             // before get<int> reads the values, so a line such as
                                             // [1280] or ["a", 720] is refused with a message.
                                             return v.is_array() && v.size() == 2 &&
                                                    v[0].is_number_integer() && v[1].is_number_integer() &&
                                                    v[0].get<int>() > 0 && v[1].get<int>() > 0 &&
                                                    v[0].get<int>() <= kMaxScreenSide &&
                                                    v[1].get<int>() <= kMaxScreenSide;
                                         },
                                         "[width, height] in pixels",
                                         [](Replay& r, int f, const Json& v) {
                                             r.screen_[f] = {v[0].get<int>(), v[1].get<int>()};
                                         }));
    RegisterScriptLineKind("focus",
                           ReplayLines::Kind(
                               "focus", [](const Json& v) { return v.is_boolean(); }, "true or false",
                               [](Replay& r, int f, const Json& v) { r.focus_[f] = v.get<bool>(); }));
    RegisterScriptLineKind("state",
                           ReplayLines::Kind(
                               "state", [](const Json& v) { return v.is_string(); }, "a state hash",
                               [](Replay& r, int f, const Json& v) { r.state_[f] = v.get<std::string>(); }));
    RegisterScriptLineKind("pose",
                           ReplayLines::Kind(
                               "pose", [](const Json& v) { return v.is_string(); }, "a pose hash",
                               [](Replay& r, int f, const Json& v) { r.pose_[f] = v.get<std::string>(); }));
}

Replay* Replay::active() {
    return Active().get();
}

bool Replay::Prepare(const std::string& path, Options& opt, std::string& error) {
    std::ifstream in(path);
    std::string line;
    // A file that cannot be opened leaves `line` empty, which does not parse, so it is treated
    // below like a plain script and returns true. True thus means only that no broken header was
    // found; active() tells whether there is a replay.
    while (in && std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] != '#') break;
    }
    const Json j = Json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("recording")) return true;  // a plain input script
    Replay& r = ActiveOrNew();
    if (!ParseHeader(j["recording"], r.header_, error)) {
        error = path + ":1: " + error;
        return false;
    }
    const RecordingHeader& h = r.header_;
    // A replay takes its screen size and focus from the recording, so no window is opened. For the
    // settings below, a value given on the command line wins over the recorded one.
    opt.headless = true;
    if (!opt.Given("--seed")) opt.seed = h.seed;
    if (!opt.Given("--dt")) opt.dt = h.dt;
    if (!opt.Given("--width")) opt.width = h.width;
    if (!opt.Given("--height")) opt.height = h.height;
    if (!opt.Given("--scene")) opt.scene = h.scene;
    if (!opt.Given("--offline")) opt.offline = h.offline;
    if (!opt.Given("--ad-policy")) opt.adPolicy = h.adPolicy;
    // The recorded progress in a folder of the replay's own: the player's own saves are never touched.
    char folder[] = "/tmp/longshot-replay-XXXXXX";
    // mkdtemp writes the name it chose over the X's, so `folder` must be a writable array and
    // holds the real path only from here on.
    if (!mkdtemp(folder)) {
        error = "cannot make a folder for the replay's save";
        return false;
    }
    // Stored before the files are written, so Finish removes the folder even when one of the
    // writes fails.
    r.dataDir_ = folder;
    opt.dataDir = folder;
    auto write = [&](const std::optional<std::string>& bytes, const std::string& name) {
        // The recorded play had no such file, so none is made and this counts as success.
        if (!bytes) return true;
        std::ofstream f(fs::path(folder) / name, std::ios::binary);
        f << *bytes;
        return static_cast<bool>(f);
    };
    if (!write(h.save, kSaveFile) || !write(h.prefs, std::string(PlayerPrefs::kFileName))) {
        error = "cannot write the replay's save into " + r.dataDir_;
        return false;
    }
    return true;
}

// Does nothing without a replay or when Prepare made no folder. The error code form of remove_all
// reports a failed removal without throwing, which matters because main calls this from a
// destructor.
void Replay::Finish() {
    if (Replay* r = active(); r && !r->dataDir_.empty()) {
        std::error_code ec;
        fs::remove_all(r->dataDir_, ec);
    }
}

// Must be called before the frame runs, so that it already sees the recorded size and focus; the
// frame's number is therefore one more than the counter. Without a "dt" line for the frame, the
// caller's own time is returned unchanged.
float Replay::BeforeFrame(float dt) {
    const int frame = Time::frameCount + 1;
    if (auto it = screen_.find(frame); it != screen_.end())
        Screen::SetResolution(it->second.first, it->second.second);
    if (auto it = focus_.find(frame); it != focus_.end()) {
        Application::isFocused = it->second;
        if (World* w = World::TryGet()) w->SetWindowFocus(it->second);
    }
    const auto it = dt_.find(frame);
    return it != dt_.end() ? it->second : dt;
}

bool Replay::AfterFrame(const World& world) {
    // Once two plays differ, later frames differ as well, so only the first difference is reported
    // and the rest pass unchecked.
    if (diverged_) return true;
    const int frame = Time::frameCount;
    std::string what;
    // The pose is compared first, as it names the exact frame. The state is looked at only when
    // the pose agrees or was not recorded.
    if (auto it = pose_.find(frame); it != pose_.end() && HashText(PoseHash(world)) != it->second) {
        divergence_ = "replay: the play diverged at frame " + std::to_string(frame) +
                      ": the objects or their places differ from the recorded ones";
    } else if (auto st = state_.find(frame); st != state_.end()) {
        if (HashText(StateHash(world)) == st->second) {
            // Only a matching state moves this on, not a matching pose. If the states agree at 60
            // and differ at 120 while the poses agree, the message names both frames and the cause
            // lies between them.
            matched_ = frame;
            return true;
        }
        divergence_ = "replay: the play diverged by frame " + std::to_string(frame) +
                      ": its state differs from the recorded one (it matched at frame " +
                      std::to_string(matched_) + ")";
    } else {
        return true;
    }
    diverged_ = true;
    // Another build may well play differently, so the message says so when the ids differ; a
    // header without a build id gives no such hint.
    if (!header_.build.empty() && header_.build != BuildId())
        divergence_ +=
            "; the recording was made by another build (" + header_.build + ", this is " + BuildId() + ")";
    return false;
}

}  // namespace ls::app
