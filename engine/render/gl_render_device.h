#pragma once
// OpenGL 3.3 core (or OpenGL ES 3.0: phones, WebGL2) device (entry points: gl_api.h). Needs a current GL context (the window
// host makes one); every call must come from the thread that owns it. The standard and the water
// program come in a variant per combination of their features: the full ones are compiled when
// the device is made (a driver that cannot build them fails Create), the rest on first use;
// meshes, textures and targets live until destroyed or the device goes.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/render/render_device.h"
#include "engine/render/shaders.h"

namespace engine {

class GlRenderDevice : public RenderDevice {
  public:
    // Null and a reason in `error` when the context is too old or a program does not build.
    static std::unique_ptr<GlRenderDevice> Create(bool es, std::string& error);
    ~GlRenderDevice() override;

    const char* Name() const override { return mEs ? "gles3" : "gl33"; }
    std::string Renderer() const;  // the driver's GL_RENDERER and GL_VERSION

    uint32_t CreateMesh(const MeshData& data, bool dynamic) override;
    void UpdateMesh(uint32_t mesh, const MeshData& data) override;
    void DestroyMesh(uint32_t mesh) override;
    uint32_t CreateTexture(const TextureDesc& desc, const uint8_t* rgba) override;
    void UpdateTexture(uint32_t texture, const uint8_t* rgba) override;
    void DestroyTexture(uint32_t texture) override;
    uint32_t CreateRenderTarget(int width, int height) override;
    uint32_t RenderTargetTexture(uint32_t target) const override;
    void DestroyRenderTarget(uint32_t target) override;
    void SetBackBufferSize(int width, int height) override { mBackWidth = width, mBackHeight = height; }
    void BeginFrame() override;
    void BeginPass(const PassDesc& pass) override;
    void Draw(const DrawItem& item) override;
    void DrawSky() override;
    void EndPass() override;
    bool ReadPixels(uint32_t target, int x, int y, int w, int h, std::vector<uint8_t>& rgba) override;

  private:
    GlRenderDevice() = default;
    bool Init(std::string& error);
    // Levels 1.. of the bound texture from level 0's pixels (see mipmaps.h).
    void UploadMipmaps(int width, int height, const uint8_t* rgba, bool replace);
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        uint32_t indexCount = 0;
        bool dynamic = false;
    };
    struct Texture {
        unsigned id = 0;
        TextureDesc desc;
    };
    struct Target {
        unsigned fbo = 0, depth = 0;
        uint32_t texture = 0;
        int width = 0, height = 0;
    };
    void Upload(Mesh& m, const MeshData& data);
    void ApplyState(const DrawItem& item);
    // The water program's uniforms for one draw (its pass uniforms on the pass's first water draw);
    // false when its variant does not build.
    bool UseWater(const DrawItem& item);

    struct StandardUniforms {
        int model, view, projection, normalMatrix, uvTransform, color, lightDirection, lightColor,
            ambient, fogColor, fogRange;
    };
    struct WaterUniforms {
        int model, view, projection, color, deep, shallow, foam, waveFrequency, waveSlope, wavePhase,
            time, camera, lightDirection, lightColor, ambient, sky, shoreRect, shoreParams, fogColor, fogRange;
    };
    template <class U>
    struct Program {
        unsigned id = 0;
        bool failed = false;  // did not link: its draws are skipped
        U u{};
    };
    static constexpr unsigned kWaterVariants = 4;  // shored, fogged
    bool LinkPrograms(std::string& error);
    bool LinkStandard(unsigned features, std::string& error);
    bool LinkWater(unsigned variant, std::string& error);
    void Use(unsigned program);
    // The standard variant for these features (linked on first use), with the pass's uniforms on
    // it; null when it does not build.
    const StandardUniforms* UseStandard(unsigned features);

    bool mEs = false;
    uint32_t mNext = 0;
    std::map<uint32_t, Mesh> mMeshes;
    std::map<uint32_t, Texture> mTextures;
    std::map<uint32_t, Target> mTargets;
    std::array<Program<StandardUniforms>, shaders::kStandardVariants> mStandard;
    std::array<Program<WaterUniforms>, kWaterVariants> mWater;
    unsigned mSkyProgram = 0, mEmptyVao = 0, mWhite = 0;
    struct SkyUniforms {
        int inverseViewProjection, top, horizon, bottom;
    } su{};
    unsigned mBound = 0;    // the program in use
    unsigned mPassSet = 0;  // a bit per standard variant, then per water variant: pass uniforms are on it
    bool mSkyPending = false;
    PassDesc mPass;
    int mBackWidth = 0, mBackHeight = 0;
    // Current fixed-function state, to skip redundant calls.
    int mBlend = -1, mCull = -1, mDepthWrite = -1, mDepthTest = -1;
    float mBias = -1;
};

}  // namespace engine
