#pragma once
// The game's log: two levels (debug, error) fanned out to any number of sinks.
// Standard error is the default sink; a file sink and a capture sink (for tests) can be added.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

// Keeps every line in memory; tests read it back.
class CaptureSink : public LogSink {
public:
    void Write(const LogLine& line) override;
    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;  // either level
    size_t Count(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

class Log {
public:
    static void Debug(std::string_view text);
    static void Error(std::string_view text);

    // Sinks are shared so a test can keep its capture while the log holds it.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void SetStderr(bool on);  // default on
    // Lines below this level stay off standard error (the other sinks get every line).
    static void SetStderrMinimum(LogLevel level);      // default Debug
    static bool AddFileSink(const std::string& path);  // false if the file cannot be opened
    // The same, starting the file afresh; the previous one is kept as FILE.1 (a device or a pipe
    // is written as it is).
    static bool AddFreshFileSink(const std::string& path);

private:
    static void Write(LogLevel level, std::string_view text);
};

// Installs a capture sink for the lifetime of the object and silences standard error.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureSink& operator*() { return *sink_; }
    CaptureSink* operator->() { return sink_.get(); }

private:
    std::shared_ptr<CaptureSink> sink_;
};

}  // namespace eng
