#pragma once
// Little-endian field streams of the save files: no padding, no length prefix, no checksum.
// The reader never fails hard: a field past the end keeps the caller's value, and the reader
// remembers the first field it could not fill so the loader can say what was missing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BinaryWriter {
  public:
    void Int(int32_t v);
    void Bool(bool v);  // 1 or 0
    void Double(double v);
    void Byte(uint8_t v);
    const std::vector<uint8_t>& bytes() const { return mBytes; }

  private:
    std::vector<uint8_t> mBytes;
};

class BinaryReader {
  public:
    explicit BinaryReader(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}

    // Each returns false and leaves `v` alone when the bytes run out; `field` names it.
    bool Int(std::string_view field, int32_t& v);
    bool Bool(std::string_view field, bool& v);  // any non-zero byte is true
    bool Double(std::string_view field, double& v);
    bool Byte(std::string_view field, uint8_t& v);

    // Prefixed to the names of missing fields ("flat[3]." before "isUnlock").
    void SetContext(std::string context) { mContext = std::move(context); }
    bool Short() const { return !mFirstMissing.empty(); }
    const std::string& FirstMissing() const { return mFirstMissing; }
    size_t size() const { return mBytes.size(); }

  private:
    bool Take(std::string_view field, size_t n, const uint8_t*& out);
    const std::vector<uint8_t>& mBytes;
    size_t mPos = 0;
    std::string mContext;
    std::string mFirstMissing;
};

}  // namespace game
