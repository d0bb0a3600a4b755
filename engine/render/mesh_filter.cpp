#include "engine/render/mesh_filter.h"

namespace engine {

void MeshFilter::Reflect(TypeInfo<MeshFilter>& t) {
    t.Field("mesh", &MeshFilter::mesh);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
    mOwnMaterial = false;
}

Material& MeshRenderer::material() {
    if (materials.empty() || !materials[0]) {
        SetSharedMaterial(std::make_shared<Material>());
        mOwnMaterial = true;
    } else if (!mOwnMaterial) {
        materials[0] = materials[0]->Clone();
        mOwnMaterial = true;
    }
    return *materials[0];
}

void MeshRenderer::Collect(RenderQueue& q) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    static const Material kDefault;
    Matrix4 model = transform().LocalToWorld();
    int n = filter->mesh->subMeshCount();
    for (int i = 0; i < n; ++i) {
        const Material* m =
            materials.empty() ? nullptr : materials[std::min(size_t(i), materials.size() - 1)].get();
        q.AddMesh(*filter->mesh, i, model, m ? *m : kDefault, sortingLayer, sortingOrder);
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
