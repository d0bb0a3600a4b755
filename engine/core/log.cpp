/*
 * Sends each message to stderr, an optional file and an optional in-memory capture, and counts
 * errors and warnings. Write is the one path a message takes to these outputs, and the level
 * threshold filters stderr alone. The capture queries search what Write stored while capturing was
 * on.
 */
#include "engine/core/log.h"

namespace engine {

bool ParseLogLevel(std::string_view t, LogLevel& out) {
    if (t == "debug") out = LogLevel::Debug;
    else if (t == "info") out = LogLevel::Info;
    else if (t == "warning") out = LogLevel::Warning;
    else if (t == "error") out = LogLevel::Error;
    else if (t == "none") out = LogLevel::None;
    else return false;
    return true;
}

const char* LogLevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        default: return "none";
    }
}

Log::Log() = default;
Log::~Log() {
    if (mFile) std::fclose(mFile);
}

// The old file is closed first, so a failed open leaves file output off. Mode "w" empties an
// existing file.
bool Log::OpenFile(const std::string& path) {
    if (mFile) std::fclose(mFile);
    mFile = std::fopen(path.c_str(), "w");
    return mFile != nullptr;
}

void Log::Write(LogLevel level, std::string_view text) {
    // Counted before the threshold test, so an error hidden from stderr still counts.
    if (level == LogLevel::Error) ++mErrorCount;
    if (level == LogLevel::Warning) ++mWarningCount;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    if (level >= mStderrLevel && level != LogLevel::None)
        std::fprintf(stderr, "%s%.*s\n", prefix, int(text.size()), text.data());
    if (mFile) {
        std::fprintf(mFile, "%s%.*s\n", prefix, int(text.size()), text.data());
        std::fflush(mFile);
    }
    // Stored without the prefix, so Contains has to be given the bare message.
    if (mCapture) mCaptured.push_back({level, std::string(text)});
}

bool Log::Contains(std::string_view text) const {
    for (auto& l : mCaptured)
        if (l.text == text) return true;
    return false;
}
bool Log::ContainsPart(std::string_view part) const { return CountPart(part) > 0; }
// Counts lines, so two matches within one line add 1.
int Log::CountPart(std::string_view part) const {
    int n = 0;
    for (auto& l : mCaptured)
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
