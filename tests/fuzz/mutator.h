#pragma once
// Seeded mutations of the game's own data: JSON documents changed in their structure (numbers at
// the edges of every type and beyond a double, swapped types, removed and repeated entries, deep
// nesting, a template including itself) and then, now and then, in their text (cut short, bit
// flips, stray bytes); save files cut, flipped, padded and given edge values.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

class Mutator {
  public:
    explicit Mutator(uint64_t seed) : mRng(seed) {}

    // A mutant of `text`; `selfPath` is the document's asset path ("Prefab/Pin/Pin") so a
    // template can be made to include itself. `what` describes the changes, for the report.
    std::string MutateJson(const std::string& text, const std::string& selfPath, std::string& what);
    // A mutant of a save file's bytes.
    std::vector<uint8_t> MutateBytes(const std::vector<uint8_t>& bytes, std::string& what);

    uint64_t Next() { return mRng(); }
    size_t Below(size_t n) { return n == 0 ? 0 : size_t(mRng() % n); }
    bool Chance(int percent) { return int(mRng() % 100) < percent; }

  private:
    std::string MutateText(std::string text, std::string& what);
    std::mt19937_64 mRng;
};

}  // namespace fuzz
