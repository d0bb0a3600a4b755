#pragma once
// Mesh assets. "Builtin/Cube", "Builtin/Sphere", "Builtin/Capsule", "Builtin/Cylinder",
// "Builtin/Plane", "Builtin/Quad", "Builtin/Torus", "Builtin/Cone" are made in code; any other
// path reads "<path>.mesh.json": raw vertex arrays, a generator with its parameters (lathe
// profiles for the pins), or parts of either placed and coloured (docs/render.md has the format).
// A mesh may carry coarser versions of itself (levels of detail) that a MeshRenderer draws while
// the mesh is small on screen.
#include <memory>
#include <vector>

#include "engine/core/assets.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/mesh_data.h"

namespace engine {

class Mesh;

// A coarser version of a mesh, drawn while the mesh's bounding sphere is less than `screenHeight`
// pixels tall (mesh_lod.h chooses). It has the same sub-meshes as the mesh it stands for.
struct MeshLod {
    float screenHeight = 0;
    std::shared_ptr<Mesh> mesh;
};

class Mesh : public Asset {
  public:
    Mesh() = default;
    explicit Mesh(MeshData data) : mData(std::move(data)) {}

    const MeshData& data() const { return mData; }
    // Edits reach the device at the next draw. They drop the coarser versions, which were made
    // from the data as it was.
    MeshData& Edit() {
        ++mVersion;
        mLods.clear();
        return mData;
    }
    int subMeshCount() const { return int(mData.Ranges().size()); }
    uint32_t DeviceMesh(const std::shared_ptr<RenderDevice>& device);

    // Coarser versions, finest first (each `screenHeight` below the one before); empty for most.
    const std::vector<MeshLod>& lods() const { return mLods; }
    void SetLods(std::vector<MeshLod> lods) { mLods = std::move(lods); }
    // The sphere about the bounds' centre that holds every vertex, in the mesh's own space.
    void BoundingSphere(Vector3& centre, float& radius) const;

    static std::shared_ptr<Mesh> Builtin(std::string_view name);  // null for an unknown name

  private:
    MeshData mData;
    uint64_t mVersion = 1;
    GpuHandle mGpu{GpuKind::Mesh};
    std::vector<MeshLod> mLods;
    mutable uint64_t mSphereVersion = 0;  // of the data mSphere was measured on
    mutable Vector4 mSphere{0, 0, 0, 0};
};

// Reads the mesh file format; false with `error` naming the field when something is wrong.
// `detail` (0..1] scales the generators' segments, rings and cells: how the coarser versions
// are made.
bool ParseMeshJson(const Json& j, MeshData& out, std::string& error, float detail = 1);
// The coarser versions a mesh file asks for in "lods" ([{"detail": 0.5, "screenHeight": 64}, ...],
// screen heights falling); none when it has no "lods". `full` is the mesh as read at full detail.
bool ParseMeshLods(const Json& j, const MeshData& full, std::vector<MeshLod>& out, std::string& error);

template <>
struct AssetTraits<Mesh> {
    static std::shared_ptr<Mesh> Load(Assets& assets, std::string_view path, bool quiet);
};

}  // namespace engine
