/*
 * Names platform kinds and looks up the system user's login name.
 */
#include "engine/platform/platform_info.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {

const char* PlatformKindName(PlatformKind k) {
    switch (k) {
        case PlatformKind::Android: return "android";
        case PlatformKind::IOS: return "ios";
        default: return "desktop";
    }
}

std::string SystemUserName() {
    std::vector<char> buf(4096);
    passwd pw{}, *found = nullptr;
    // getpwuid_r can return 0 with no entry found, leaving `found` null; then, or when the name is
    // empty, USER is tried.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name && *found->pw_name)
        return found->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

}  // namespace engine
