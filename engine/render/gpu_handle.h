#pragma once
// The device copy of an asset (a mesh, a texture, a render target). Freed with the asset, but
// only while its device lives: a device that went first (the window closed) took it along.
#include <cstdint>
#include <memory>

#include "engine/render/render_device.h"

namespace engine {

enum class GpuKind { Mesh, Texture, Target };

struct GpuHandle {
    std::weak_ptr<RenderDevice> device;
    uint32_t id = 0;
    uint64_t version = 0;  // of the CPU data last uploaded
    GpuKind kind = GpuKind::Mesh;

    GpuHandle() = default;
    explicit GpuHandle(GpuKind k) : kind(k) {}
    GpuHandle(const GpuHandle&) = delete;
    GpuHandle& operator=(const GpuHandle&) = delete;
    ~GpuHandle() { Release(); }

    // True when `d` holds a live copy; a handle made on another device lets go of it first.
    bool On(const std::shared_ptr<RenderDevice>& d) {
        if (id && device.lock() == d) return true;
        Release();
        return false;
    }
    void Set(const std::shared_ptr<RenderDevice>& d, uint32_t newId, uint64_t v) {
        device = d;
        id = newId;
        version = v;
    }
    void Release() {
        if (auto d = device.lock(); d && id) {
            if (kind == GpuKind::Mesh)
                d->DestroyMesh(id);
            else if (kind == GpuKind::Texture)
                d->DestroyTexture(id);
            else
                d->DestroyRenderTarget(id);
        }
        id = 0;
        device.reset();
    }
};

}  // namespace engine
