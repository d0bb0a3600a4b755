#include "engine/platform/platform_info.h"

namespace engine {

const char* PlatformKindName(PlatformKind k) {
    switch (k) {
        case PlatformKind::Android: return "android";
        case PlatformKind::IOS: return "ios";
        default: return "desktop";
    }
}

}  // namespace engine
