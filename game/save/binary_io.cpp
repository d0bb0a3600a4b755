/*
 * Moves save fields to and from a flat byte vector by shifting, so the order of the bytes does not
 * depend on the machine. The stream carries no field tags: reads must follow the order and widths
 * of the writes, and each one passes through Take.
 */
#include "game/save/binary_io.h"

#include <cstring>

namespace game {

void BinaryWriter::Int(int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) mBytes.push_back(uint8_t(u >> (8 * i)));
}

void BinaryWriter::Bool(bool v) {
    mBytes.push_back(v ? 1 : 0);
}

void BinaryWriter::Double(double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i) mBytes.push_back(uint8_t(u >> (8 * i)));
}

void BinaryWriter::Byte(uint8_t v) {
    mBytes.push_back(v);
}

// The first failure is final. With 6 bytes, an Int leaves 2, a Double then fails and moves mPos to
// the end, and a later Byte fails too instead of picking up half a field.
bool BinaryReader::Take(std::string_view field, size_t n, const uint8_t*& out) {
    if (!mFirstMissing.empty() || mBytes.size() - mPos < n) {
        if (mFirstMissing.empty()) mFirstMissing = mContext + std::string(field);
        mPos = mBytes.size();
        return false;
    }
    out = mBytes.data() + mPos;
    mPos += n;
    return true;
}

bool BinaryReader::Int(std::string_view field, int32_t& v) {
    const uint8_t* p;
    if (!Take(field, 4, p)) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(p[i]) << (8 * i);
    v = int32_t(u);
    return true;
}

bool BinaryReader::Bool(std::string_view field, bool& v) {
    const uint8_t* p;
    if (!Take(field, 1, p)) return false;
    v = *p != 0;
    return true;
}

bool BinaryReader::Double(std::string_view field, double& v) {
    const uint8_t* p;
    if (!Take(field, 8, p)) return false;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= uint64_t(p[i]) << (8 * i);
    std::memcpy(&v, &u, sizeof v);
    return true;
}

bool BinaryReader::Byte(std::string_view field, uint8_t& v) {
    const uint8_t* p;
    if (!Take(field, 1, p)) return false;
    v = *p;
    return true;
}

}  // namespace game
