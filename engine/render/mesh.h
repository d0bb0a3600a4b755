#pragma once
// Mesh assets. "Builtin/Cube", "Builtin/Sphere", "Builtin/Capsule", "Builtin/Cylinder",
// "Builtin/Plane", "Builtin/Quad", "Builtin/Torus", "Builtin/Cone" are made in code; any other
// path reads "<path>.mesh.json": raw vertex arrays, a generator with its parameters (lathe
// profiles for the pins), or parts of either placed and coloured (docs/render.md has the format).
#include <memory>

#include "engine/core/assets.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/mesh_data.h"

namespace engine {

class Mesh : public Asset {
  public:
    Mesh() = default;
    explicit Mesh(MeshData data) : mData(std::move(data)) {}

    const MeshData& data() const { return mData; }
    // Edits reach the device at the next draw.
    MeshData& Edit() {
        ++mVersion;
        return mData;
    }
    int subMeshCount() const { return int(mData.Ranges().size()); }
    uint32_t DeviceMesh(const std::shared_ptr<RenderDevice>& device);

    static std::shared_ptr<Mesh> Builtin(std::string_view name);  // null for an unknown name

  private:
    MeshData mData;
    uint64_t mVersion = 1;
    GpuHandle mGpu{GpuKind::Mesh};
};

// Reads the mesh file format; false with `error` naming the field when something is wrong.
bool ParseMeshJson(const Json& j, MeshData& out, std::string& error);

template <>
struct AssetTraits<Mesh> {
    static std::shared_ptr<Mesh> Load(Assets& assets, std::string_view path, bool quiet);
};

}  // namespace engine
