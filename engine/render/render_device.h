#pragma once
// The drawing interface under the renderer: meshes, textures and render targets live on the
// device behind small integer ids (0 is none), a frame is a list of passes, each pass a list of
// draws. GlRenderDevice draws with OpenGL 3.3 core (or ES 3.0); NullRenderDevice, used headless,
// accepts everything, draws nothing and keeps the same counts (or, for the headless game, says
// it takes no draws at all, so the renderers skip building them).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/screen_fit.h"
#include "engine/render/mesh_data.h"

namespace engine {

// How a draw is combined with what is already on screen. Multiply (dst × src colour) is the
// blob-shadow mode: a soft dark texture darkens the ground and white leaves it alone.
enum class BlendMode { Opaque, Alpha, Additive, Multiply };
enum class CullMode { Back, Front, Off };
// Which program draws: the standard one, or the water surface (waves, depth colour, shore foam).
enum class ShaderKind { Standard, Water };

// How the water program draws a surface. Waves tilt the normal (no geometry moves): four
// travelling waves of about `waveLength` metres. The colour goes from the draw's colour near the
// camera to `deep` at `deepDistance` metres, and to `shallow` over the shore shelf. The shore
// texture's red channel is sqrt(distance to the nearest shore / `shoreRange`), 0..1 (the root
// gives finer steps near the shore, where the foam is),
// laid over the world's x and z by `shoreRect` (min x, min z, 1 / width, 1 / depth); foam
// gathers within `foamWidth` of the shore. Without a shore texture there is open sea everywhere.
struct WaterLook {
    Color deep{0.03f, 0.2f, 0.42f, 1};
    Color shallow{0.3f, 0.85f, 0.85f, 1};
    Color foam{1, 1, 1, 1};
    float waveHeight = 1;   // slope strength; 0 is a mirror-flat sea
    float waveLength = 5;   // metres
    float waveSpeed = 1.2f; // metres a second
    float deepDistance = 80;
    float foamWidth = 0.8f;
    float shoreRange = 4;
    uint32_t shoreTexture = 0;
    Vector4 shoreRect{0, 0, 0, 0};
};

struct TextureDesc {
    int width = 1;
    int height = 1;
    bool filter = true;  // bilinear (false: nearest, for pixel art and picking tests)
    bool repeat = true;  // wrap (false: clamp to edge, for sprites and render targets)
    bool mipmaps = true;
};

struct DrawItem {
    uint32_t mesh = 0;
    SubMesh range;  // indexCount 0: the whole mesh
    Matrix4 model{1.0f};
    Color color;             // multiplies the texture and the vertex colours
    uint32_t texture = 0;    // 0: plain white
    Vector2 uvOffset{0, 0};  // uv' = uv × uvScale + uvOffset (texture scrolling)
    Vector2 uvScale{1, 1};
    bool lit = true;  // directional light + ambient, else the colour as it stands
    bool fog = true;  // the pass's distance fog, when it has one
    BlendMode blend = BlendMode::Opaque;
    bool depthWrite = true;
    bool depthTest = true;
    CullMode cull = CullMode::Back;
    float depthBias = 0;  // > 0 pulls the draw towards the camera (decals, shadows)
    ShaderKind shader = ShaderKind::Standard;
    WaterLook water;  // the water program's look
};

struct PassDesc {
    uint32_t target = 0;             // render target id; 0 draws to the back buffer
    int viewport[4] = {0, 0, 0, 0};  // x, y, w, h in pixels of the target; w = 0: all of it
    bool clearColor = true;
    bool clearDepth = true;
    Color clear{0, 0, 0, 1};
    // A vertical gradient by view direction, drawn by DrawSky() where nothing else is.
    bool sky = false;
    Color skyTop{0.25f, 0.45f, 0.85f, 1}, skyHorizon{0.75f, 0.85f, 0.95f, 1},
        skyBottom{0.55f, 0.6f, 0.65f, 1};
    Matrix4 view{1.0f};        // world to view: left-handed world, camera looking along +z
    Matrix4 projection{1.0f};  // view to clip (glm ...LH_NO)
    Vector3 cameraPosition{0, 0, 0};
    Vector3 lightDirection{0, -1, 0};  // the direction the light travels, world space
    Color lightColor{1, 1, 1, 1};      // colour × intensity
    Color ambient{0.4f, 0.4f, 0.4f, 1};
    bool fog = false;
    Color fogColor{0.75f, 0.85f, 0.95f, 1};
    float fogStart = 30;  // metres from the camera, linear fog
    float fogEnd = 200;
    float time = 0;  // game seconds: what moves by itself in a shader (waves) follows it
};

struct RenderStats {
    int passes = 0;
    int drawCalls = 0;
    int64_t triangles = 0;
    int meshes = 0;  // alive on the device
    int textures = 0;
    int targets = 0;
};

class RenderDevice {
  public:
    virtual ~RenderDevice() = default;
    virtual const char* Name() const = 0;
    virtual bool IsNull() const { return false; }
    // False when nothing given to Draw is ever seen or counted: the 3D and GUI renderers then
    // build no draws (the cameras' OnPreRender/OnPostRender still run). Uploads still work.
    virtual bool TakesDraws() const { return true; }

    // Dynamic meshes are re-filled often (particles, trails, GUI batches).
    virtual uint32_t CreateMesh(const MeshData& data, bool dynamic = false) = 0;
    virtual void UpdateMesh(uint32_t mesh, const MeshData& data) = 0;
    virtual void DestroyMesh(uint32_t mesh) = 0;
    // rgba: width × height × 4 bytes, the first row is the bottom of the picture (GL order).
    virtual uint32_t CreateTexture(const TextureDesc& desc, const uint8_t* rgba) = 0;
    virtual void UpdateTexture(uint32_t texture, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(uint32_t texture) = 0;
    // A colour texture plus a depth buffer; its texture id draws what was rendered into it.
    virtual uint32_t CreateRenderTarget(int width, int height) = 0;
    virtual uint32_t RenderTargetTexture(uint32_t target) const = 0;
    virtual void DestroyRenderTarget(uint32_t target) = 0;

    // Size of the back buffer in pixels; the window host sets it each frame.
    virtual void SetBackBufferSize(int width, int height) = 0;
    virtual void BeginFrame() { mStats.passes = mStats.drawCalls = 0, mStats.triangles = 0; }
    virtual void BeginPass(const PassDesc& pass) = 0;
    virtual void Draw(const DrawItem& item) = 0;
    // The pass's sky, where the draws so far left the far plane: call after the opaque draws
    // (it is cheapest when they hide most of it) and before the see-through ones.
    virtual void DrawSky() {}
    virtual void EndPass() = 0;
    // Pixels of a target (0: the back buffer, before it is presented), rows bottom-up, RGBA.
    // False when nothing can be read (the null device).
    virtual bool ReadPixels(uint32_t target, int x, int y, int w, int h, std::vector<uint8_t>& rgba) = 0;

    const RenderStats& Stats() const { return mStats; }

    // Where the back buffer (the game's layout screen) sits in the window now: passes to the
    // screen are drawn through it and the bars beside it are black. The window host sets it
    // whenever the window changes size. ReadPixels of target 0 reads window pixels.
    void SetScreenFit(const ScreenFit& fit) { mFit = fit; }
    const ScreenFit& screenFit() const { return mFit; }

  protected:
    RenderStats mStats;
    ScreenFit mFit;
};

}  // namespace engine
