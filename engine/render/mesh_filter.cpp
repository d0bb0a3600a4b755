/*
 * Submits an object's mesh to the render queue, one entry per sub-mesh, at a level of detail
 * chosen and remembered per camera. The first material is shared until material() is called, which
 * swaps in a private copy; a flag records which of the two is in place.
 */
#include "engine/render/mesh_filter.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace engine {

void MeshFilter::Reflect(TypeInfo<MeshFilter>& t) {
    t.Field("mesh", &MeshFilter::mesh);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
    // Clears the flag so that the next material() clones this one instead of editing what others
    // share.
    mOwnMaterial = false;
}

Material& MeshRenderer::material() {
    if (materials.empty() || !materials[0]) {
        SetSharedMaterial(std::make_shared<Material>());
        // Must follow SetSharedMaterial, which resets the flag.
        mOwnMaterial = true;
    } else if (!mOwnMaterial) {
        materials[0] = materials[0]->Clone();
        mOwnMaterial = true;
    }
    return *materials[0];
}

int MeshRenderer::LodLevel(const Camera& camera) const {
    return mLods.Level(camera.InstanceId());
}

void MeshRenderer::Collect(RenderQueue& q) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    static const Material kDefault;
    Matrix4 model = transform().LocalToWorld();
    Mesh* mesh = filter->mesh.get();
    if (const auto& lods = mesh->lods(); !lods.empty()) {
        Vector3 centre;
        float radius;
        mesh->BoundingSphere(centre, radius);
        // The longest model axis scales the radius, so the sphere still covers an unevenly
        // stretched mesh: scale (1, 3, 1) triples it.
        const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                                      glm::length(Vector3(model[2]))});
        const float height = q.ScreenHeight(Vector3(model * Vector4(centre, 1)), radius * scale);
        const uint64_t camera = q.camera().InstanceId();
        const int level = ChooseLod(lods, height, mLods.Level(camera));
        mLods.Remember(camera, level);
        if (level > 0) mesh = lods[size_t(level - 1)].mesh.get();
    }
    int n = mesh->subMeshCount();
    for (int i = 0; i < n; ++i) {
        const Material* m =
            materials.empty() ? nullptr : materials[std::min(size_t(i), materials.size() - 1)].get();
        q.AddMesh(*mesh, i, model, m ? *m : kDefault, sortingLayer, sortingOrder);
    }
}

void MeshRenderer::Reflect(TypeInfo<MeshRenderer>& t) {
    t.Inherit<Renderer>();
    t.Field("materials", &MeshRenderer::materials);
}

}  // namespace engine

using engine::MeshFilter;
using engine::MeshRenderer;
ENGINE_REGISTER_COMPONENT(MeshFilter);
ENGINE_REGISTER_COMPONENT(MeshRenderer);
