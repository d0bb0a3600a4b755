/*
 * Limits loaded integers to a range and collects a text for each change, prefixed with the context
 * set at that time.
 */
#include "game/save/save_ranges.h"

namespace game {

void RangeFixes::Clamp(std::string_view field, int32_t& v, int32_t lo, int32_t hi) {
    if (v >= lo && v <= hi) return;
    int32_t now = v < lo ? lo : hi;
    Note(field, v, now);
    v = now;
}

void RangeFixes::Note(std::string_view field, long long was, long long now) {
    mFixes.push_back(mContext + std::string(field) + " " + std::to_string(was) + " -> " + std::to_string(now));
}

std::string RangeFixes::Text() const {
    constexpr size_t kShown = 6;  // a wrecked stage file would otherwise fill the console
    std::string out;
    for (size_t i = 0; i < mFixes.size() && i < kShown; ++i) out += (i ? ", " : "") + mFixes[i];
    // Eight fixes print the first six, then " and 2 more"; exactly six print without a tail.
    if (mFixes.size() > kShown) out += " and " + std::to_string(mFixes.size() - kShown) + " more";
    return out;
}

}  // namespace game
