/*
 * Stands in for a graphics device by bookkeeping alone: creation hands out ids and records them,
 * while updates, destroys, passes and draws look ids up and count unknown ones in mBad. Live
 * counts in mStats are refreshed from the container sizes. Draws are tallied only between
 * BeginPass and EndPass.
 */
#include "engine/render/null_render_device.h"

namespace engine {

uint32_t NullRenderDevice::CreateMesh(const MeshData& data, bool) {
    // Incrementing first keeps 0 free to mean none; meshes, textures and targets all draw on this
    // one counter.
    uint32_t id = ++mNext;
    mMeshTriangles[id] = uint32_t(data.TriangleCount());
    mStats.meshes = int(mMeshTriangles.size());
    return id;
}

void NullRenderDevice::UpdateMesh(uint32_t mesh, const MeshData& data) {
    auto it = mMeshTriangles.find(mesh);
    if (it == mMeshTriangles.end()) {
        ++mBad;
        return;
    }
    it->second = uint32_t(data.TriangleCount());
}

void NullRenderDevice::DestroyMesh(uint32_t mesh) {
    // Destroying 0 does nothing, while destroying the same id twice counts as a bad reference.
    if (mesh && !mMeshTriangles.erase(mesh)) ++mBad;
    mStats.meshes = int(mMeshTriangles.size());
}

uint32_t NullRenderDevice::CreateTexture(const TextureDesc&, const uint8_t*) {
    uint32_t id = ++mNext;
    mTextures.insert(id);
    mStats.textures = int(mTextures.size());
    return id;
}

void NullRenderDevice::UpdateTexture(uint32_t texture, const uint8_t*) {
    if (!mTextures.count(texture)) ++mBad;
}

void NullRenderDevice::DestroyTexture(uint32_t texture) {
    if (texture && !mTextures.erase(texture)) ++mBad;
    mStats.textures = int(mTextures.size());
}

uint32_t NullRenderDevice::CreateRenderTarget(int w, int h) {
    uint32_t id = ++mNext;
    // The target's texture is an ordinary entry in mTextures: on a fresh device the target gets id
    // 1 and its texture id 2, and both counts rise.
    mTargets[id] = CreateTexture(TextureDesc{w, h, true, false, false}, nullptr);
    mStats.targets = int(mTargets.size());
    return id;
}

uint32_t NullRenderDevice::RenderTargetTexture(uint32_t target) const {
    auto it = mTargets.find(target);
    return it == mTargets.end() ? 0 : it->second;
}

void NullRenderDevice::DestroyRenderTarget(uint32_t target) {
    auto it = mTargets.find(target);
    if (it == mTargets.end()) {
        if (target) ++mBad;
        return;
    }
    // Reads the texture id from the entry, so it must come before the erase.
    DestroyTexture(it->second);
    mTargets.erase(it);
    mStats.targets = int(mTargets.size());
}

void NullRenderDevice::BeginPass(const PassDesc& pass) {
    // An unknown target is counted, yet the pass still opens and its draws are tallied.
    if (pass.target && !mTargets.count(pass.target)) ++mBad;
    mInPass = true;
    ++mStats.passes;
}

void NullRenderDevice::Draw(const DrawItem& item) {
    auto it = mMeshTriangles.find(item.mesh);
    if (!mInPass || it == mMeshTriangles.end() || (item.texture && !mTextures.count(item.texture))) {
        ++mBad;
        return;
    }
    ++mStats.drawCalls;
    // A range of 36 indices adds 12 triangles; indexCount 0 adds the total recorded for the mesh.
    mStats.triangles += item.range.indexCount ? item.range.indexCount / 3 : it->second;
}

}  // namespace engine
