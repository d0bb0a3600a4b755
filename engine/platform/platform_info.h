#pragma once
// What the game may ask of the device: its kind, language, screen, data directory, and the two
// device services (open a web address, quit).
#include <functional>
#include <string>

namespace engine {

enum class PlatformKind { Desktop, Android, IOS };
enum class SystemLanguage { English, Japanese, Other };

const char* PlatformKindName(PlatformKind k);

// The name the system user logged in with (desktop); empty when the system does not say.
std::string SystemUserName();

struct PlatformInfo {
    PlatformKind kind = PlatformKind::Desktop;
    SystemLanguage language = SystemLanguage::English;
    int screenWidth = 540;   // pixels of the drawable
    int screenHeight = 960;
    std::string dataDirectory;  // persistent per-user directory, ends with '/' (empty: not set)
    bool isEditor = false;
    // Device services; the app installs real ones, tests may record calls.
    std::function<bool(const std::string& url)> openUrl;
    std::function<void()> quit;

    bool IsMobile() const { return kind != PlatformKind::Desktop; }
};

}  // namespace engine
