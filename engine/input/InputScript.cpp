/*
 * Reads a text script of one JSON object per line and plays its events back by frame number or by
 * time. Load checks and reads the file, Parse turns each line into a timed event or a service
 * line, and Feed hands out the events that have fallen due. Service lines belong to kinds
 * registered from elsewhere: they are checked while parsing and delivered by TakeServiceLines.
 * Errors travel as strings, where an empty one means success, and the first bad line rejects the
 * whole script. LoadInputScript runs these steps and passes the result to the input system.
 */
#include "engine/input/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace ls {

namespace {
using Json = nlohmann::json;

// Read searches a line for these keys, and exactly one must be present. A new kind needs an entry
// here as well as a branch in Event.
const char* kKinds[] = {"key",   "button", "mouse",         "mouseDelta",  "mouseButton", "scroll",
                        "touch", "axis",   "gamepadButton", "gamepadAxis", "gamepad"};
// The position in this list becomes the event's axis id, so the order must match the GamepadAxis
// enum.
const char* kPadAxes[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
// The position is the button number given to GamepadButtonKey, so "X" means 2. Numbers beyond this
// list, up to 19, can be given only as numbers.
const char* kPadButtons[] = {
    "A",         "B",          "X",     "Y",      "LeftShoulder", "RightShoulder", "Back",     "Start",
    "LeftStick", "RightStick", "Guide", "DpadUp", "DpadDown",     "DpadLeft",      "DpadRight"};

// A whole number of the JSON within [lo, hi], without the wrap-around of a narrowing read.
bool WholeIn(const Json& v, long long lo, long long hi, int& out) {
    // The upper bound is compared unsigned before any cast, so a huge value cannot turn negative
    // and slip through; 4294967297 is refused rather than narrowed to 1. This needs hi to be 0 or
    // more, and both bounds to fit an int.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(hi)) return false;
        out = static_cast<int>(u);
        return lo <= static_cast<long long>(u);
    }
    if (!v.is_number_integer()) return false;
    const auto n = v.get<long long>();
    if (n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}

// Reads one line's event; returns an empty string when it is fine, else what is wrong.
class LineReader {
public:
    // Holds a reference, so the JSON value must outlive the reader.
    explicit LineReader(const Json& j) : j_(j) {}

    // Sets frame or time, and byFrame says which. On an error the outputs may be partly written
    // and must not be used.
    std::string Read(int& frame, double& time, bool& byFrame, InputEvent& e) {
        if (!j_.is_object()) return "expected a JSON object";
        const bool hasFrame = j_.contains("frame"), hasTime = j_.contains("time");
        // Equal flags mean both or neither were given, and both cases are refused.
        if (hasFrame == hasTime) return "give exactly one of \"frame\" and \"time\"";
        byFrame = hasFrame;
        if (hasFrame) {
            if (!j_["frame"].is_number_integer() || j_["frame"].get<long long>() < 0)
                return "\"frame\" must be a whole number, 0 or more";
            // Clamped before narrowing: frame 5000000000 becomes 1073741824 instead of wrapping to
            // some earlier frame.
            frame = static_cast<int>(std::min<long long>(j_["frame"].get<long long>(), 1 << 30));
        } else {
            // The negated comparison also refuses NaN, which a plain test for less than 0 would
            // let through.
            if (!j_["time"].is_number() || !(j_["time"].get<double>() >= 0) ||
                !std::isfinite(j_["time"].get<double>()))
                return "\"time\" must be a number of seconds, 0 or more";
            time = j_["time"].get<double>();
        }
        const char* kind = nullptr;
        for (const char* k : kKinds)
            if (j_.contains(k)) {
                if (kind) return std::string("one event per line: both \"") + kind + "\" and \"" + k + "\"";
                kind = k;
            }
        if (!kind)
            return "no event (key, button, mouse, mouseDelta, mouseButton, scroll, touch, axis, "
                   "gamepadButton, gamepadAxis, gamepad)";
        std::string why = Event(kind, e);
        if (!why.empty()) return why;
        // Leftover keys are an error, so a misspelt optional field is reported instead of silently
        // ignored.
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (it.key() != "frame" && it.key() != "time" && it.key() != kind && !Allowed(kind, it.key()))
                return "unknown field \"" + it.key() + "\" for a " + kind + " event";
        return {};
    }

private:
    // Says which extra fields a kind may carry: "value" is accepted on an axis line but refused on
    // a key line.
    static bool Allowed(std::string_view kind, std::string_view field) {
        if (field == "down")
            return kind == "key" || kind == "button" || kind == "mouseButton" || kind == "gamepadButton";
        if (field == "value") return kind == "axis" || kind == "gamepadAxis";
        if (field == "phase" || field == "pos") return kind == "touch";
        return false;
    }

    std::string Down(bool& down) const {
        // contains has to come first, because operator[] on a const JSON object must not be given
        // a missing key.
        if (!j_.contains("down") || !j_["down"].is_boolean()) return "needs \"down\": true or false";
        down = j_["down"].get<bool>();
        return {};
    }
    std::string Number(const char* key, float& v) const {
        if (!j_.contains(key) || !j_[key].is_number()) return std::string("needs \"") + key + "\": a number";
        v = j_[key].get<float>();
        return {};
    }
    static std::string Pair(const Json& a, const char* what, Vector2& v) {
        if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number())
            return std::string("\"") + what + "\" must be [x, y]";
        v = {a[0].get<float>(), a[1].get<float>()};
        return {};
    }

    // Fills in the type and the fields that type uses. The kind must be a key of the object, which
    // Read has established, since it is looked up without a test.
    std::string Event(std::string_view kind, InputEvent& e) const {
        const Json& v = j_[std::string(kind)];
        std::string why;
        if (kind == "key") {
            if (!v.is_string()) return "\"key\" must be a key name";
            e.type = InputEvent::Type::Key;
            e.key = KeyCodeFromName(v.get<std::string>());
            // None doubles as the answer for an unknown name, so a script cannot name it as a key.
            if (e.key == KeyCode::None) return "unknown key \"" + v.get<std::string>() + "\"";
            return Down(e.down);
        }
        if (kind == "button" || kind == "axis") {
            if (!v.is_string()) return std::string("\"") + std::string(kind) + "\" must be a name";
            const std::string n = v.get<std::string>();
            // The name is resolved while parsing, so a misspelt one fails at load with its line
            // number rather than during playback.
            e.id = kind == "button" ? Input::ButtonIndex(n) : Input::AxisIndex(n);
            if (e.id < 0) return "unknown " + std::string(kind) + " \"" + n + "\"";
            if (kind == "button") {
                e.type = InputEvent::Type::Button;
                return Down(e.down);
            }
            e.type = InputEvent::Type::Axis;
            return Number("value", e.value.x);
        }
        if (kind == "mouse" || kind == "mouseDelta") {
            e.type = kind == "mouse" ? InputEvent::Type::MousePosition : InputEvent::Type::MouseDelta;
            return Pair(v, kind == "mouse" ? "mouse" : "mouseDelta", e.value);
        }
        if (kind == "scroll") {
            e.type = InputEvent::Type::Scroll;
            // A plain number is a vertical turn: 2 becomes (0, 2). An [x, y] pair gives both
            // directions.
            if (v.is_number()) {
                e.value = {0, v.get<float>()};
                return {};
            }
            return Pair(v, "scroll", e.value);
        }
        if (kind == "mouseButton") {
            int b = 0;
            if (!WholeIn(v, 0, 6, b)) return "\"mouseButton\" must be 0 to 6";
            e.type = InputEvent::Type::Key;
            e.key = MouseButtonKey(b);
            return Down(e.down);
        }
        if (kind == "gamepadButton") {
            int b = -1;
            // A string fails this test and leaves b at -1 for the name search below. If neither a
            // number nor a name fits, -1 remains and the line is refused.
            if (!WholeIn(v, 0, 19, b)) b = -1;
            if (v.is_string())
                for (int i = 0; i < static_cast<int>(std::size(kPadButtons)); ++i)
                    if (v.get<std::string>() == kPadButtons[i]) b = i;
            if (b < 0) return "\"gamepadButton\" must be 0 to 19 or a button name (A, B, X, Y, ...)";
            e.type = InputEvent::Type::Key;
            e.key = GamepadButtonKey(b);
            return Down(e.down);
        }
        if (kind == "gamepadAxis") {
            // -1 marks that no name has matched yet; 0 would stand for LeftX.
            e.id = -1;
            if (v.is_string())
                for (int i = 0; i < static_cast<int>(std::size(kPadAxes)); ++i)
                    if (v.get<std::string>() == kPadAxes[i]) e.id = i;
            if (e.id < 0)
                return "\"gamepadAxis\" must be LeftX, LeftY, RightX, RightY, LeftTrigger or RightTrigger";
            e.type = InputEvent::Type::GamepadAxis;
            return Number("value", e.value.x);
        }
        if (kind == "gamepad") {
            if (!v.is_boolean()) return "\"gamepad\" must be true (connected) or false";
            e.type = InputEvent::Type::GamepadConnected;
            e.down = v.get<bool>();
            return {};
        }
        // touch
        if (!WholeIn(v, 0, INT_MAX, e.id))
            return "\"touch\" must be a finger id, a whole number from 0 to 2147483647";
        e.type = InputEvent::Type::Touch;
        if (!j_.contains("phase") || !j_["phase"].is_string())
            return "needs \"phase\": Began, Moved, Ended or Canceled";
        const std::string p = j_["phase"].get<std::string>();
        if (p == "Began")
            e.phase = TouchPhase::Began;
        else if (p == "Moved")
            e.phase = TouchPhase::Moved;
        else if (p == "Stationary")
            e.phase = TouchPhase::Stationary;
        else if (p == "Ended")
            e.phase = TouchPhase::Ended;
        else if (p == "Canceled")
            e.phase = TouchPhase::Canceled;
        else
            return "unknown touch phase \"" + p + "\"";
        // Only Began and Moved must have a position. Other phases may leave it out, and the event
        // then carries (0, 0). When one is given it has to be a valid pair in any phase.
        const bool needsPos = e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved;
        if (j_.contains("pos")) return Pair(j_["pos"], "pos", e.value);
        if (needsPos) return "a " + p + " touch needs \"pos\": [x, y]";
        return why;
    }

    const Json& j_;
};
}  // namespace

namespace {
// Built on first use, so kinds can be registered during static initialisation.
std::map<std::string, ScriptLineKind>& ServiceKinds() {
    static std::map<std::string, ScriptLineKind> kinds;
    return kinds;
}
}  // namespace

// The registered service owning this line, if any.
static const std::pair<const std::string, ScriptLineKind>* ServiceKind(const Json& j) {
    // Text that failed to parse is not an object either, so it falls through to the ordinary error
    // path.
    if (!j.is_object()) return nullptr;
    // The map is sorted, so a line holding two registered keys goes to the alphabetically first. A
    // kind without a check function is passed over, and its line is then read as an ordinary
    // event.
    for (const auto& entry : ServiceKinds())
        if (j.contains(entry.first) && entry.second.check) return &entry;
    return nullptr;
}

void RegisterScriptLineKind(const std::string& key, ScriptLineKind kind) {
    // Registering a key again replaces the earlier kind.
    ServiceKinds()[key] = std::move(kind);
}

void InputScript::TakeServiceLines() {
    // Lines are delivered in file order. The kind is looked up again here, so a line is dropped if
    // its kind has no take function. Clearing the list afterwards means a second call delivers
    // nothing.
    for (const auto& [key, line] : serviceLines_)
        if (auto it = ServiceKinds().find(key); it != ServiceKinds().end() && it->second.take)
            it->second.take(line);
    serviceLines_.clear();
}

// The label, normally the path, starts the message, as in "label:12: why". On an error the partly
// built script is discarded and null is returned.
std::unique_ptr<InputScript> InputScript::Parse(std::string_view text, const std::string& label,
                                                std::string& error) {
    auto script = std::unique_ptr<InputScript>(new InputScript());
    int lineNo = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // The carriage return counts as blank, so empty lines in a file with CRLF endings are
        // skipped too. Skipped lines have already been counted, which keeps the reported numbers
        // right.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        // With exceptions turned off, bad JSON gives a discarded value, which is reported further
        // down with its line number.
        Json j = Json::parse(line, nullptr, false);
        // Tested before the event reader because a service line needs neither "frame" nor "time".
        // Its raw text is only stored here, so take is not called for a script that fails further
        // down.
        if (const auto* kind = ServiceKind(j)) {
            std::string why;
            if (!kind->second.check(std::string(line), why)) {
                error = label + ":" + std::to_string(lineNo) + ": " + why;
                return nullptr;
            }
            script->serviceLines_.emplace_back(kind->first, std::string(line));
            if (end == text.size()) break;
            continue;
        }
        Timed t;
        // Kept for Feed, which uses it to order events that fall due together.
        t.line = lineNo;
        bool byFrame = false;
        std::string why =
            j.is_discarded() ? "not valid JSON" : LineReader(j).Read(t.frame, t.time, byFrame, t.event);
        if (!why.empty()) {
            error = label + ":" + std::to_string(lineNo) + ": " + why;
            return nullptr;
        }
        (byFrame ? script->byFrame_ : script->byTime_).push_back(t);
        if (end == text.size()) break;
    }
    // Feed walks both lists with a cursor and stops at the first event not yet due, so they must
    // be ascending. The stable sort keeps file order among equal frames or times, such as a press
    // and release on the same frame.
    std::stable_sort(script->byFrame_.begin(), script->byFrame_.end(),
                     [](const Timed& a, const Timed& b) { return a.frame < b.frame; });
    std::stable_sort(script->byTime_.begin(), script->byTime_.end(),
                     [](const Timed& a, const Timed& b) { return a.time < b.time; });
    return script;
}

// error must be empty on entry, as it is also how failure is recognised before parsing. Opening
// non-blocking keeps a FIFO without a writer from hanging the call; the file type test then
// refuses it.
std::unique_ptr<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    // The platform's file reader sits above this module; the same checks, for the one file input reads.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = path + ": cannot open the input script (" + std::strerror(errno) + ")";
        return nullptr;
    }
    struct stat st {};
    std::string text;
    // Tests the open descriptor, not the path, so the file checked is the one that gets read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": the input script is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > kMaxBytes) {
        error = path + ": the input script is " + std::to_string(st.st_size) + " bytes, more than " +
                std::to_string(kMaxBytes);
    } else {
        text.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            // An interrupted read is tried again, and a short one continues from done. End of file
            // before the expected size, as when the file has shrunk, leaves the loop and becomes
            // an error.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        if (done != text.size()) error = path + ": cannot read the input script";
    }
    ::close(fd);
    // Failures after the open only fill in the string, so the descriptor has been closed on each
    // of those paths by now.
    if (!error.empty()) return nullptr;
    return Parse(text, path, error);
}

// Appends the events that are due and moves the cursors past them, so each goes out once. After a
// long frame, everything that fell due meanwhile comes out together.
void InputScript::Feed(std::vector<InputEvent>& out) {
    const int frame = Time::frameCount;
    // The small margin absorbs rounding in the summed clock: an event at 0.5 still fires when the
    // clock reads 0.4999999, instead of a frame later.
    const double now = Time::unscaledTime + 1e-6;
    // Both lists are in time order; what falls due from each goes out in file order.
    while (true) {
        const bool f = nextFrame_ < byFrame_.size() && byFrame_[nextFrame_].frame <= frame;
        const bool t = nextTime_ < byTime_.size() && byTime_[nextTime_].time <= now;
        if (!f && !t) break;
        if (f && (!t || byFrame_[nextFrame_].line < byTime_[nextTime_].line))
            out.push_back(byFrame_[nextFrame_++].event);
        else
            out.push_back(byTime_[nextTime_++].event);
    }
}

// On failure nothing is handed over, so a script already set stays in place.
bool LoadInputScript(const std::string& path, std::string& error) {
    auto script = InputScript::Load(path, error);
    if (!script) return false;
    // Has to run before the script is moved away below.
    script->TakeServiceLines();
    // Without a system yet, the script is parked in the pending slot, replacing what was there.
    if (InputSystem* s = InputSystem::Get())
        s->SetScript(std::move(script));
    else
        detail::PendingInputScript() = std::move(script);
    return true;
}

}  // namespace ls
