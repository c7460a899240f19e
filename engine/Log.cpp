/*
 * Passes each log line to standard error and to the registered sinks. Debug and Error both end in
 * Log::Write, which reads the settings and copies the sink list from one process-wide state under
 * its mutex, then prints and calls the sinks after letting it go. The sink setters change that
 * same state, so they affect lines logged later from any thread.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace eng {

namespace {

class FileSink : public LogSink {
public:
    explicit FileSink(std::ofstream out) : out_(std::move(out)) {}
    void Write(const LogLine& line) override {
        out_ << (line.level == LogLevel::Error ? "[error] " : "[debug] ") << line.text << '\n';
        // Flushing each line hands it to the system at once, so a crash of the process does not
        // take the last lines with it.
        out_.flush();
    }

private:
    std::ofstream out_;
};

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool toStderr = true;
    LogLevel stderrMinimum = LogLevel::Debug;
};

LogState& State() {
    // Built on first use, so code that logs while other globals are being constructed still finds
    // it ready.
    static LogState state;
    return state;
}

}  // namespace

void CaptureSink::Write(const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

std::vector<LogLine> CaptureSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool CaptureSink::Contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text.find(text) != std::string::npos; });
}

// Takes no lock itself: Count locks mutex_, and locking a std::mutex twice on one thread is
// undefined.
bool CaptureSink::Contains(std::string_view text) const { return Count(text) > 0; }

size_t CaptureSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                             [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Compares pointers and removes every match, so a sink added twice is gone after one call; an
    // unknown sink changes nothing.
    std::erase(s.sinks, sink);
}

void Log::SetStderr(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

void Log::SetStderrMinimum(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrMinimum = level;
}

bool Log::AddFreshFileSink(const std::string& path) {
    std::error_code ec;
    // Only a file of ours moves: --log /dev/null or a pipe stays where it is.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
        std::filesystem::rename(path, path + ".1", ec);
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    AddSink(std::make_shared<FileSink>(std::move(out)));
    return true;
}

bool Log::AddFileSink(const std::string& path) {
    std::ofstream out(path, std::ios::app);
    if (!out) return false;
    AddSink(std::make_shared<FileSink>(std::move(out)));
    return true;
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool toStderr;
    {
        std::lock_guard lock(s.mutex);
        // The copy lets a sink log, or add and remove sinks, from its own Write without locking
        // this mutex twice. It also keeps a sink alive if it is removed meanwhile; that sink may
        // still get this line.
        sinks = s.sinks;
        // Errors pass whatever the minimum is; debug lines need the minimum to be Debug.
        toStderr = s.toStderr && (level == LogLevel::Error || s.stderrMinimum == LogLevel::Debug);
    }
    LogLine line{level, std::string(text)};
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    if (toStderr)
        std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[debug]",
                     static_cast<int>(text.size()), text.data());
    for (auto& sink : sinks) sink->Write(line);
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) {
    Log::AddSink(sink_);
    Log::SetStderr(false);
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sink_);
    Log::SetStderr(true);
}

}  // namespace eng
