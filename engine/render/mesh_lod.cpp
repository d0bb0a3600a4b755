/*
 * Turns a mesh's on-screen height into a level of detail and keeps the last level per camera;
 * Level's -1 for an unknown camera is the value ChooseLod takes as no history.
 */
#include "engine/render/mesh_lod.h"

#include <algorithm>

namespace engine {

int ChooseLod(std::span<const MeshLod> lods, float screenHeight, int current) {
    // The scan ends at the first threshold the height reaches, so lods must run from the largest
    // threshold down.
    int want = 0;
    while (want < int(lods.size()) && screenHeight < lods[size_t(want)].screenHeight) ++want;
    // Going coarser takes effect at once. With thresholds 100 and 40 and level 1 current, height
    // 110 stays at 1, and 120 returns to 0.
    if (current < 0 || want >= current) return want;
    // Finer than drawn now: step back only past the thresholds it has cleared by the margin.
    int level = std::min(current, int(lods.size()));
    while (level > want && screenHeight >= lods[size_t(level - 1)].screenHeight * kLodHysteresis) --level;
    return level;
}

int LodMemory::Level(uint64_t camera) const {
    for (const Entry& e : mEntries)
        if (e.camera == camera) return e.level;
    return -1;
}

void LodMemory::Remember(uint64_t camera, int level) {
    for (Entry& e : mEntries)
        if (e.camera == camera) {
            e.level = level;
            return;
        }
    constexpr size_t kCameras = 4;
    // An update keeps an entry's place, so the front is the camera added earliest.
    if (mEntries.size() == kCameras) mEntries.erase(mEntries.begin());
    mEntries.push_back({camera, level});
}

}  // namespace engine
