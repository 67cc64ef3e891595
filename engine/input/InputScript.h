#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace ls {

// Scripted input: JSON lines, one event each, played through the same path as a device.
//   {"frame": 10, "key": "Space", "down": true}          key by name (KeyCode names, any case)
//   {"time": 1.5, "button": "Fire1", "down": true}       engine button held or released
//   {"frame": 20, "mouse": [640, 360]}                   pointer position (bottom-left origin)
//   {"frame": 21, "mouseDelta": [5, 0]}                  pointer movement
//   {"frame": 22, "mouseButton": 0, "down": true}
//   {"frame": 23, "scroll": [0, 1]}                      or a number for the vertical wheel
//   {"frame": 30, "touch": 0, "phase": "Began", "pos": [100, 200]}   phases Began, Moved, Ended, Canceled
//   {"frame": 40, "axis": "Horizontal", "value": 1}      engine axis held at a value until set again
//   {"frame": 50, "gamepadButton": 0, "down": true}      {"gamepadAxis": "LeftX", "value": -1}
// Another engine service may own lines of its own (the local ad network's {"ad": ...} lines): see
// RegisterScriptLineKind.
// "frame" n is the n-th frame of the run (the first is 1); "time" is seconds of unscaled time since the
// start. Events fall due at the start of the first frame at or past their moment, in file order. Blank
// lines and lines starting with '#' are skipped.
class InputScript {
public:
    // Null with `error` = "<label>:<line>: what is wrong" for the first bad line.
    static std::unique_ptr<InputScript> Parse(std::string_view text, const std::string& label,
                                              std::string& error);
    // A regular file of at most kMaxBytes; anything else (a folder, a FIFO, a larger file) is refused.
    static std::unique_ptr<InputScript> Load(const std::string& path, std::string& error);
    static constexpr size_t kMaxBytes = 16u << 20;

    // Hands the lines owned by other services to them (once, when the script starts playing).
    void TakeServiceLines();

    // Appends the events due by now (Time::frameCount, Time::unscaledTime).
    void Feed(std::vector<InputEvent>& out);
    bool finished() const { return nextFrame_ >= byFrame_.size() && nextTime_ >= byTime_.size(); }
    size_t eventCount() const { return byFrame_.size() + byTime_.size(); }

private:
    struct Timed {
        int line = 0;
        int frame = 0;
        double time = 0;
        InputEvent event;
    };
    std::vector<Timed> byFrame_, byTime_;
    std::vector<std::pair<std::string, std::string>> serviceLines_;  // key, line
    size_t nextFrame_ = 0, nextTime_ = 0;
};

// A line whose object holds `key` belongs to another service: `check` reads it when the script is read
// (false with `error` refuses the script), and `take` receives it when the script starts playing.
struct ScriptLineKind {
    std::function<bool(const std::string& line, std::string& error)> check;
    std::function<void(const std::string& line)> take;
};
void RegisterScriptLineKind(const std::string& key, ScriptLineKind kind);

// Reads the script at `path` and plays it in the running world (or the next one made); false with a
// one-line `error` naming the file and line when it cannot be read.
bool LoadInputScript(const std::string& path, std::string& error);

namespace detail {
// A script loaded before any world existed, taken by the next world's input.
std::unique_ptr<InputScript>& PendingInputScript();
}  // namespace detail

}  // namespace ls
