#pragma once
// Which version of a mesh to draw: the full one, or a coarser one (MeshLod) while the mesh is
// small on screen. A software renderer pays for every triangle whether it covers ten pixels or
// ten thousand, so a pin 17 pixels tall need not bring 576 of them.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

// A mesh that has gone coarser comes back only once it is this much taller than the level's
// threshold, so one hovering at a threshold (a camera easing in) does not flicker between two.
inline constexpr float kLodHysteresis = 1.15f;

// The level to draw for a mesh `screenHeight` pixels tall: 0 the full mesh, i > 0 lods[i - 1].
// `current` is the level drawn last time (-1: none yet, no hysteresis).
int ChooseLod(std::span<const MeshLod> lods, float screenHeight, int current);

// The level each camera drew a renderer's mesh at last, for the hysteresis: a renderer can be
// seen by several cameras at very different sizes (a close-up view beside the main one).
class LodMemory {
  public:
    int Level(uint64_t camera) const;  // -1 when this camera has not drawn it yet
    void Remember(uint64_t camera, int level);

  private:
    struct Entry {
        uint64_t camera;
        int level;
    };
    std::vector<Entry> mEntries;  // a few cameras at most; the oldest goes first
};

}  // namespace engine
