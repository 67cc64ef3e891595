/*
 * Writes log lines to the installed sink or, without one, to stdout and stderr. One mutex covers
 * both writing and changing the sink, so lines from several threads do not mix; LogCapture swaps
 * in its own sink and puts the former one back.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>

namespace ls {

namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}
void Emit(Debug::Level level, std::string_view line) {
    std::lock_guard<std::mutex> lock(LogMutex());
    if (CurrentSink()) {
        // Runs with the mutex held, which is not recursive: a sink must not log or call SetSink
        // itself.
        CurrentSink()(level, line);
        return;
    }
    FILE* out = level == Debug::Level::Error ? stderr : stdout;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}
}  // namespace

void Debug::Log(std::string_view line) {
    Emit(Level::Log, line);
}
void Debug::LogError(std::string_view line) {
    Emit(Level::Error, line);
}

Debug::Sink Debug::SetSink(Sink sink) {
    std::lock_guard<std::mutex> lock(LogMutex());
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

LogCapture::LogCapture() {
    previous_ = Debug::SetSink([this](Debug::Level l, std::string_view s) {
        lines_.push_back({l, std::string(s)});
    });
}

// Nested captures must end in reverse order, as each restores the sink it found.
LogCapture::~LogCapture() {
    Debug::SetSink(std::move(previous_));
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(std::string_view needle) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}

int LogCapture::ErrorCount() const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == Debug::Level::Error) ++n;
    return n;
}

}  // namespace ls
