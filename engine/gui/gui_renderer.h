#pragma once
// Draws the GUI through the render device: every visible sprite and text mesh as a textured,
// coloured quad in its camera's orthographic pass, back to front by sorting layer, order in
// layer, then depth (larger z first). Atlas pages and text pictures are uploaded on first use;
// a page's picture is decoded for the upload only and read from its file again for a new device
// or after the pages were swept (a scene change lets go of the pages the new scene does not draw).
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/gui/sprite_atlas.h"
#include "engine/render/mesh_data.h"
#include "engine/render/render_device.h"

namespace engine {

class GuiSystem;
class GuiCamera;

// One quad of the draw list: model maps the unit square (0..1, y up) into GUI world units.
struct GuiQuad {
    Matrix4 model{1.0f};
    Vector4 uv{0, 0, 1, 1};  // u0, v0, du, dv of a texture uploaded bottom row first
    Color color{1, 1, 1, 1};
    const void* textureKey = nullptr;  // atlas or text mesh
    const SpriteAtlas* atlas = nullptr;  // a sprite's (with its frame's page), or
    int page = 0;
    const RgbaImage* picture = nullptr;  // a text mesh's
    uint64_t pictureVersion = 0;
    int layer = 0, order = 0;
    float z = 0;
    size_t sequence = 0;  // registration order keeps ties stable
    std::string name;     // the object's name, for tests and dumps
};

// How the GUI's pictures (atlas pages, text) are kept on the device: bilinear, clamped, no mipmaps.
TextureDesc GuiTextureDesc(int width, int height);

class GuiRenderer {
  public:
    explicit GuiRenderer(GuiSystem& gui) : mGui(gui) {}
    ~GuiRenderer();

    // What `camera` draws, in drawing order (headless runs and tests read this).
    std::vector<GuiQuad> BuildDrawList(const GuiCamera& camera);
    // `keeper`, when given, owns the device: once it has expired the old device is gone and its
    // objects are forgotten rather than freed.
    void Draw(RenderDevice& device, int backBufferWidth, int backBufferHeight,
              std::weak_ptr<RenderDevice> keeper = {});
    // Frees the device objects (when the device is still there) and forgets them.
    void ReleaseDevice();
    // The next frame drawn keeps the atlas pages it draws and gives the others back (the scene
    // is changing: what the old one showed is not needed until something shows it again).
    void SweepAtlasPages() { mSweepPages = true; }
    // Atlas pages on the device now (tests and memory figures).
    int AtlasPagesUploaded() const;

  private:
    uint32_t Texture(RenderDevice& device, const GuiQuad& q);
    // Uploads, decoded side by side, the atlas pages `lists` draw that are not on the device.
    void UploadNewPages(RenderDevice& device, const std::vector<std::vector<GuiQuad>>& lists);

    GuiSystem& mGui;
    RenderDevice* mDevice = nullptr;
    std::weak_ptr<RenderDevice> mKeeper;
    bool mKept = false;
    uint32_t mBatchMesh = 0;  // the frame's quads, dynamic
    MeshData mBatch;          // kept to reuse its storage
    struct CachedTexture {
        uint32_t id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        bool atlas = false;   // an atlas page (kept across frames), else a text mesh's picture
        bool failed = false;  // an atlas picture that could not be read (logged once)
    };
    void Uploaded(CachedTexture& c, uint32_t id, const SpriteAtlas& a, int page);
    // Keyed by atlas and page, or by text mesh (page 0).
    std::map<std::pair<const void*, int>, CachedTexture> mTextures;
    bool mSweepPages = false;
};

}  // namespace engine
