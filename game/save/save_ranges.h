#pragma once
// Bringing loaded values into their ranges. A save file carries no checksum, so whatever its
// bytes say is checked field by field; each fix is noted so the loader can say in one line per
// file what it changed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RangeFixes {
  public:
    // Prefixed to the field names ("flat[3]." before "clearRank").
    void SetContext(std::string context) { mContext = std::move(context); }
    // Puts `v` into lo..hi and notes the change.
    void Clamp(std::string_view field, int32_t& v, int32_t lo, int32_t hi);
    // Notes a value replaced by another rule (an enumeration's default).
    void Note(std::string_view field, long long was, long long now);

    bool empty() const { return mFixes.empty(); }
    size_t size() const { return mFixes.size(); }
    // "money -5 -> 0, playCount -1 -> 0" (the first few, then how many more).
    std::string Text() const;

  private:
    std::string mContext;
    std::vector<std::string> mFixes;
};

}  // namespace game
