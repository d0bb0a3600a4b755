#pragma once
// The log service of a world: plain lines to stderr, optionally to a file, and a capture that
// tests read back. Error lines are counted for the run summary.
#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

bool ParseLogLevel(std::string_view text, LogLevel& out);
const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Write(LogLevel level, std::string_view text);
    void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A>
    void Infof(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    void Warningf(fmt::format_string<A...> f, A&&... a) { Warning(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

    // Lines below this level are not printed to stderr (the file and the capture take everything).
    void SetStderrLevel(LogLevel level) { mStderrLevel = level; }
    LogLevel StderrLevel() const { return mStderrLevel; }
    bool OpenFile(const std::string& path);  // false when the file cannot be created

    // Capture: every line is kept in memory while on (tests assert on exact lines).
    void SetCapture(bool on) { mCapture = on; }
    const std::vector<LogLine>& Captured() const { return mCaptured; }
    void ClearCaptured() { mCaptured.clear(); }
    bool Contains(std::string_view text) const;       // a captured line equal to text
    bool ContainsPart(std::string_view part) const;   // a captured line containing part
    int CountPart(std::string_view part) const;

    int ErrorCount() const { return mErrorCount; }
    int WarningCount() const { return mWarningCount; }

private:
    LogLevel mStderrLevel = LogLevel::Info;
    std::FILE* mFile = nullptr;
    bool mCapture = false;
    std::vector<LogLine> mCaptured;
    int mErrorCount = 0;
    int mWarningCount = 0;
};

}  // namespace engine
