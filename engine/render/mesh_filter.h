#pragma once
// MeshFilter holds the mesh of its object ("Builtin/Cube", "Models/Pin"...); MeshRenderer draws
// it, sub-mesh i with materials[i] (the last material for the rest; none: plain white, lit).
// A mesh with coarser versions (MeshLod) is drawn at the one its size on screen calls for.
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_lod.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
    static void Reflect(TypeInfo<MeshFilter>& t);
};

class MeshRenderer : public Renderer {
  public:
    std::vector<std::shared_ptr<Material>> materials;

    // The first material as loaded (shared with every renderer that names it).
    std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of the first material, made on first use: edits (colour, texture
    // offset) stay on this renderer.
    Material& material();

    void Collect(RenderQueue& queue) override;
    static void Reflect(TypeInfo<MeshRenderer>& t);

    // The level of detail this renderer was last drawn at by `camera` (-1: not drawn by it yet).
    int LodLevel(const Camera& camera) const;

  private:
    bool mOwnMaterial = false;
    LodMemory mLods;
};

}  // namespace engine
