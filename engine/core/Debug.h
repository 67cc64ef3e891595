#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

// The platform log: plain and error lines, written without prefixes (plain to stdout, errors to stderr).
// Tests install a sink to read what was logged.
struct Debug {
    enum class Level { Log, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void Log(std::string_view line);
    static void LogError(std::string_view line);
    static void LogWarning(std::string_view line) { Log(line); }

    // Replaces the output; returns the previous sink. An empty sink restores the default.
    static Sink SetSink(Sink sink);
};

// Captures every line logged while it lives (for tests).
class LogCapture {
public:
    struct Line {
        Debug::Level level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    int Count(std::string_view needle) const;
    int ErrorCount() const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Debug::Sink previous_;
};

}  // namespace ls
