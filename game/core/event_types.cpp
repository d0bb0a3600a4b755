/*
 * Lower-cases event names and hashes them to the integers that events are matched by.
 */
#include "game/core/event_types.h"

namespace game {

std::string ToLowerName(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

int EventTypeHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        // Without the cast, a signed char above 127 would sign-extend into the upper bits.
        h ^= uint8_t(c);
        h *= 16777619u;
    }
    return int(int32_t(h));
}

const EventTypeString GameEventType::EventPinDown("PinDown");

}  // namespace game
