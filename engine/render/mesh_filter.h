#pragma once
// MeshFilter holds the mesh of its object ("Builtin/Cube", "Models/Pin"...); MeshRenderer draws
// it, sub-mesh i with materials[i] (the last material for the rest; none: plain white, lit).
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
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

  private:
    bool mOwnMaterial = false;
};

}  // namespace engine
