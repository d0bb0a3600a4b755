#pragma once
// The headless device: takes every upload and draw, keeps the ids and the counts, draws nothing.
// A draw of an unknown mesh or texture is counted in BadReferences() so tests can catch it.
// Made with takesDraws false (the headless game) it tells the renderers not to send any.
#include <map>
#include <set>

#include "engine/render/render_device.h"

namespace engine {

class NullRenderDevice : public RenderDevice {
  public:
    explicit NullRenderDevice(bool takesDraws = true) : mTakesDraws(takesDraws) {}
    const char* Name() const override { return "null"; }
    bool IsNull() const override { return true; }
    bool TakesDraws() const override { return mTakesDraws; }

    uint32_t CreateMesh(const MeshData& data, bool dynamic) override;
    void UpdateMesh(uint32_t mesh, const MeshData& data) override;
    void DestroyMesh(uint32_t mesh) override;
    uint32_t CreateTexture(const TextureDesc& desc, const uint8_t* rgba) override;
    void UpdateTexture(uint32_t texture, const uint8_t* rgba) override;
    void DestroyTexture(uint32_t texture) override;
    uint32_t CreateRenderTarget(int width, int height) override;
    uint32_t RenderTargetTexture(uint32_t target) const override;
    void DestroyRenderTarget(uint32_t target) override;
    void SetBackBufferSize(int width, int height) override { mWidth = width, mHeight = height; }
    void BeginPass(const PassDesc& pass) override;
    void Draw(const DrawItem& item) override;
    void EndPass() override { mInPass = false; }
    bool ReadPixels(uint32_t, int, int, int, int, std::vector<uint8_t>&) override { return false; }

    int BadReferences() const { return mBad; }
    int backBufferWidth() const { return mWidth; }
    int backBufferHeight() const { return mHeight; }

  private:
    uint32_t mNext = 0;
    std::map<uint32_t, uint32_t> mMeshTriangles;  // id -> triangle count
    std::set<uint32_t> mTextures;
    std::map<uint32_t, uint32_t> mTargets;  // id -> its texture
    int mWidth = 0, mHeight = 0;
    int mBad = 0;
    bool mInPass = false;
    bool mTakesDraws = true;
};

}  // namespace engine
