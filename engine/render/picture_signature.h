#pragma once
// A running 64-bit signature of what a frame draws (passes, draw items, the frame's vertex
// batch), so the window host can tell a still picture from a moving one and slow down while
// nothing moves. Not for storage: the value may change between builds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace engine {

class PictureSignature {
  public:
    void Reset() { mHash = kSeed; }
    uint64_t value() const { return mHash; }

    // Bytes eight at a time; the tail is padded with zeros.
    void AddBytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (size >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            Mix(w);
            p += 8;
            size -= 8;
        }
        if (size) {
            uint64_t w = 0;
            std::memcpy(&w, p, size);
            Mix(w);
        }
        Mix(size);
    }
    // Plain values without padding (ints, floats, glm vectors and matrices, Color).
    template <class T>
    void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&v, sizeof v);
    }
    template <class T>
    void AddAll(const std::vector<T>& v) {
        AddBytes(v.data(), v.size() * sizeof(T));
    }

  private:
    static constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;
    void Mix(uint64_t w) {
        mHash ^= w;
        mHash *= 0xBF58476D1CE4E5B9ull;
        mHash ^= mHash >> 31;
    }
    uint64_t mHash = kSeed;
};

}  // namespace engine
