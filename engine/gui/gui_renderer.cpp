/*
 * Draws the GUI's sprites and texts as textured quads. Draw is the frame's entry: it builds one
 * sorted list per camera, uploads atlas pages not yet on the device, packs the quads of all lists
 * into a single mesh, then replays the lists in the same order, one pass per camera, joining
 * neighbours on one texture into one draw. These steps share a texture cache whose entries hold
 * either an atlas page or a text's picture, and the end of the frame drops unused ones.
 */
#include "engine/gui/gui_renderer.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstring>
#include <future>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/sprite.h"
#include "engine/gui/text_mesh.h"
#include "engine/platform/main_loop.h"
#include "engine/render/render_device.h"

namespace engine {

// The device may already be gone when a world shuts down: its objects go with it.
GuiRenderer::~GuiRenderer() = default;

void GuiRenderer::ReleaseDevice() {
    // Objects are destroyed only if no keeper was given or the keeper has not expired. After an
    // expired keeper the handles are merely forgotten, since the device they belong to is gone and
    // must not be called.
    if (mDevice && (!mKept || !mKeeper.expired())) {
        for (auto& [key, t] : mTextures)
            if (t.id) mDevice->DestroyTexture(t.id);
        if (mBatchMesh) mDevice->DestroyMesh(mBatchMesh);
    }
    // This also forgets failed pages, so they are tried again on the next device.
    mTextures.clear();
    mBatchMesh = 0;
    mDevice = nullptr;
    mKeeper.reset();
    mKept = false;
}

namespace {
// Maps the unit square onto the quad: scale to size, shift back by the pivot, then go to world
// space. With size 100 x 40 and pivot (0.5, 0.5), corner (0, 0) lands at local (-50, -20) and (1,
// 1) at (50, 20).
Matrix4 QuadModel(const Transform& t, Vector2 size, Vector2 pivot) {
    Matrix4 m = t.LocalToWorld();
    m = glm::translate(m, Vector3(-pivot.x * size.x, -pivot.y * size.y, 0));
    return glm::scale(m, Vector3(size.x, size.y, 1));
}
}  // namespace

std::vector<GuiQuad> GuiRenderer::BuildDrawList(const GuiCamera& camera) {
    std::vector<GuiQuad> out;
    size_t seq = 0;
    for (Sprite* s : mGui.Sprites()) {
        ++seq;
        if (!s->IsVisible()) continue;
        const SpriteFrame* f = s->Frame();
        if (!f || s->color.a <= 0) continue;
        GuiQuad q;
        Vector2 size(f->w * s->scale.x, f->h * s->scale.y);
        q.model = QuadModel(s->transform(), size, s->pivot);
        q.uv = s->Atlas()->UvRect(*f);
        q.color = s->color;
        q.textureKey = s->Atlas().get();
        q.atlas = s->Atlas().get();
        q.page = f->page;
        q.layer = mGui.SortingLayerIndex(s->sortingLayer);
        q.order = s->orderInLayer;
        q.z = s->transform().position().z;
        q.sequence = seq;
        q.name = s->gameObject().name;
        out.push_back(std::move(q));
    }
    float r = camera.PixelScale();
    for (TextMesh* t : mGui.TextMeshes()) {
        ++seq;
        if (!t->IsVisible() || t->color.a <= 0) continue;
        const RgbaImage& pic = t->Picture(r);
        if (pic.empty()) continue;
        GuiQuad q;
        // Dividing by the picture's scale brings its pixels back to GUI units: 200 pixels at scale
        // 2 are 100 units before the mesh's own scale.
        Vector2 size(pic.width() / t->PictureScale() * t->scale.x,
                     pic.height() / t->PictureScale() * t->scale.y);
        q.model = QuadModel(t->transform(), size, t->Pivot());
        q.color = Color(1, 1, 1, t->color.a);
        q.textureKey = t;
        // A pointer, not a copy of the pixels, so the picture must stay in place until the list
        // has been drawn.
        q.picture = &pic;
        // The cache key is the mesh's address, which a later mesh may reuse; the instance id keeps
        // it from matching the old texture merely because the version counts agree.
        q.pictureVersion = (t->InstanceId() << 24) ^ t->Version();
        q.layer = mGui.SortingLayerIndex(t->sortingLayer);
        q.order = t->orderInLayer;
        q.z = t->transform().position().z;
        q.sequence = seq;
        q.name = t->gameObject().name;
        out.push_back(std::move(q));
    }
    std::stable_sort(out.begin(), out.end(), [](const GuiQuad& a, const GuiQuad& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // Larger z is drawn first, so of two quads at z 5 and z 1 the latter ends on top. On a
        // full tie the sequence decides, which puts texts over sprites because they are numbered
        // after them.
        if (a.z != b.z) return a.z > b.z;
        return a.sequence < b.sequence;
    });
    return out;
}

TextureDesc GuiTextureDesc(int width, int height) {
    TextureDesc d;
    d.width = width;
    d.height = height;
    d.filter = true;
    d.repeat = false;
    d.mipmaps = false;
    return d;
}

int GuiRenderer::AtlasPagesUploaded() const {
    int n = 0;
    for (auto& [key, t] : mTextures) n += t.atlas && t.id;
    return n;
}

void GuiRenderer::UploadNewPages(RenderDevice& device, const std::vector<std::vector<GuiQuad>>& lists) {
    // The pages this frame draws that are not on the device yet. A screen's first frame often
    // needs several, and inflating their PNGs is most of that frame's time: they are decoded
    // side by side, then uploaded one by one (the device is this thread's).
    std::vector<std::pair<const SpriteAtlas*, int>> fresh;
    for (const auto& list : lists)
        for (const GuiQuad& q : list) {
            if (!q.atlas) continue;
            auto it = mTextures.find({q.textureKey, q.page});
            // A failed page is not tried again, so a broken picture is logged once and not on
            // every frame.
            if (it != mTextures.end() && (it->second.id || it->second.failed)) continue;
            if (std::find(fresh.begin(), fresh.end(), std::make_pair(q.atlas, q.page)) == fresh.end())
                fresh.emplace_back(q.atlas, q.page);
        }
    if (fresh.size() < 2) return;  // Texture() decodes a lone page as it goes
    struct Decoded {
        RgbaImage image;
        std::string error;
    };
    RgbaImage::PrepareParallelLoads();
    std::vector<std::future<Decoded>> jobs;
    // Named copies, not structured bindings: clang 14 (the browser build) cannot capture those.
    const auto policy = kThreadsAvailable ? std::launch::async : std::launch::deferred;
    for (const auto& job : fresh) {
        const SpriteAtlas* atlas = job.first;
        const int page = job.second;
        jobs.push_back(std::async(policy, [atlas, page] {
            Decoded d;
            d.image = atlas->LoadPicture(page, d.error);
            return d;
        }));
    }
    for (size_t i = 0; i < fresh.size(); ++i) {
        // Waits for the job, or runs it here when the policy is deferred. Only the decoding leaves
        // this thread; the cache and the device are touched from this loop alone.
        Decoded d = jobs[i].get();
        const SpriteAtlas& a = *fresh[i].first;
        const int page = fresh[i].second;
        CachedTexture& c = mTextures[{&a, page}];
        c.atlas = true;
        if (d.image.empty()) {
            c.failed = true;
            mGui.world().log().Errorf("atlas \"{}\": {}", a.name, d.error);
            continue;
        }
        // Rows top to bottom; the device takes the bottom row first.
        const size_t row = size_t(d.image.width()) * 4;
        std::vector<uint8_t> scratch(row);
        uint8_t* px = d.image.data();
        // Swaps rows in place from both ends: of 5 rows, 0 and 4 change places, then 1 and 3, and
        // row 2 stays.
        for (int top = 0, bottom = d.image.height() - 1; top < bottom; ++top, --bottom) {
            std::memcpy(scratch.data(), px + size_t(top) * row, row);
            std::memcpy(px + size_t(top) * row, px + size_t(bottom) * row, row);
            std::memcpy(px + size_t(bottom) * row, scratch.data(), row);
        }
        Uploaded(c, device.CreateTexture(GuiTextureDesc(d.image.width(), d.image.height()), px), a, page);
    }
}

void GuiRenderer::Uploaded(CachedTexture& c, uint32_t id, const SpriteAtlas& a, int page) {
    const AtlasPage& p = a.pages[size_t(page)];
    c.id = id;
    c.width = p.width;
    c.height = p.height;
    mGui.world().log().Debug(
        fmt::format("atlas page uploaded: {} ({} x {})", p.pictureFile.filename().string(), p.width, p.height));
}

// Returns 0 when an atlas page could not be read, and Draw then leaves the quad out. A text's
// texture is uploaded again only when its version or size has changed.
uint32_t GuiRenderer::Texture(RenderDevice& device, const GuiQuad& q) {
    CachedTexture& c = mTextures[{q.textureKey, q.atlas ? q.page : 0}];
    if (q.atlas) {
        // Atlas pages never change: decoded for the upload, then let go.
        c.atlas = true;
        if (c.id || c.failed) return c.id;
        std::string error;
        const SpriteAtlas& a = *q.atlas;
        const AtlasPage& p = a.pages[size_t(q.page)];
        uint32_t id = 0;
        // The rows go to the device just as the callback receives them; unlike in UploadNewPages,
        // nothing is flipped here.
        if (!a.UploadPicture(
                q.page, [&](const uint8_t* rgba) { id = device.CreateTexture(GuiTextureDesc(p.width, p.height), rgba); },
                error)) {
            c.failed = true;
            mGui.world().log().Errorf("atlas \"{}\": {}", a.name, error);
            return 0;
        }
        Uploaded(c, id, a, q.page);
        return c.id;
    }
    const RgbaImage& img = *q.picture;
    if (c.id && c.version == q.pictureVersion && c.width == img.width() && c.height == img.height())
        return c.id;
    std::vector<uint8_t> rows(size_t(img.width()) * img.height() * 4);
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(&rows[size_t(img.height() - 1 - y) * img.width() * 4],
                    img.data() + size_t(y) * img.width() * 4, size_t(img.width()) * 4);
    // A picture of unchanged size refills its texture; otherwise the old one is destroyed before
    // its id is overwritten.
    if (c.id && c.width == img.width() && c.height == img.height()) {
        device.UpdateTexture(c.id, rows.data());
    } else {
        if (c.id) device.DestroyTexture(c.id);
        c.id = device.CreateTexture(GuiTextureDesc(img.width(), img.height()), rows.data());
    }
    c.version = q.pictureVersion;
    c.width = img.width();
    c.height = img.height();
    return c.id;
}

void GuiRenderer::Draw(RenderDevice& device, int backBufferWidth, int backBufferHeight,
                       std::weak_ptr<RenderDevice> keeper) {
    // A new device can be created at the address of an old one, so an equal pointer is not enough:
    // an expired keeper also marks the old device as gone.
    if (mDevice != &device || (mKept && mKeeper.expired())) {
        ReleaseDevice();
        mDevice = &device;
        mKept = !keeper.expired();
        mKeeper = keeper;
    }
    std::vector<GuiCamera*> cameras = mGui.Cameras();
    std::vector<std::vector<GuiQuad>> lists;
    for (GuiCamera* cam : cameras) lists.push_back(BuildDrawList(*cam));
    UploadNewPages(device, lists);
    // Every quad of the frame goes into one vertex batch, corners placed and texture rectangles
    // applied here; quads in a row on one texture are one draw (a software renderer pays a good
    // deal per draw). The order on screen is the list's, as before, and a text's picture is
    // still brought up to date in the pass that draws it.
    mBatch.positions.clear();
    mBatch.uvs.clear();
    mBatch.colors.clear();
    mBatch.indices.clear();
    for (const auto& list : lists)
        for (const GuiQuad& q : list) {
            const uint32_t base = uint32_t(mBatch.positions.size());
            static const Vector2 kCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const Vector2& c : kCorners) {
                mBatch.positions.push_back(Vector3(q.model * Vector4(c, 0, 1)));
                // The rectangle holds its origin in x, y and its size in z, w: for (0.25, 0.5,
                // 0.5, 0.25), corner (1, 1) gets (0.75, 0.75).
                mBatch.uvs.push_back(c * Vector2(q.uv.z, q.uv.w) + Vector2(q.uv.x, q.uv.y));
                mBatch.colors.push_back(q.color);
            }
            mBatch.indices.insert(mBatch.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    if (!mBatch.indices.empty()) {
        mBatch.normals.assign(mBatch.positions.size(), Vector3(0, 0, -1));
        // The mesh is made on the first frame that has quads and refilled from then on;
        // ReleaseDevice sets it back to 0.
        if (!mBatchMesh)
            mBatchMesh = device.CreateMesh(mBatch, true);
        else
            device.UpdateMesh(mBatchMesh, mBatch);
    }
    std::set<std::pair<const void*, int>> used;
    uint32_t index = 0;  // of the next quad's first index in the batch
    for (size_t ci = 0; ci < cameras.size(); ++ci) {
        GuiCamera* cam = cameras[ci];
        PassDesc pass;
        pass.viewport[2] = backBufferWidth;
        pass.viewport[3] = backBufferHeight;
        pass.clearColor = cam->clearColor;
        pass.clear = cam->backgroundColor;
        pass.clearDepth = false;
        pass.view = cam->ViewMatrix();
        pass.projection = cam->ProjectionMatrix();
        device.BeginPass(pass);
        DrawItem run;
        run.mesh = mBatchMesh;
        run.lit = false;
        run.fog = false;
        run.blend = BlendMode::Alpha;
        run.depthWrite = false;
        run.depthTest = false;
        run.cull = CullMode::Off;
        auto flush = [&] {
            if (run.range.indexCount) device.Draw(run);
            run.range.indexCount = 0;
        };
        for (const GuiQuad& q : lists[ci]) {
            const uint32_t first = index;
            // Advances for skipped quads too, since their corners are in the batch; otherwise the
            // quads after them would draw with the wrong indices.
            index += 6;
            const uint32_t texture = Texture(device, q);
            if (!texture) {  // its picture could not be read
                // The run must end here: its range is contiguous, and adding six indices for the
                // next quad would take in the skipped one instead.
                flush();
                continue;
            }
            used.insert({q.textureKey, q.atlas ? q.page : 0});
            if (run.range.indexCount && run.texture == texture) {
                // Quads on textures 7, 7, 9 at the start of the batch give the ranges (0, 12) and
                // (12, 6), hence two draws.
                run.range.indexCount += 6;
                continue;
            }
            flush();
            run.texture = texture;
            run.range = {first, 6};
        }
        flush();
        device.EndPass();
    }
    // Pictures of text meshes that no longer draw give their textures back; atlas pages too
    // on the first frame of a new scene.
    const bool sweep = mSweepPages;
    mSweepPages = false;
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        // Text textures go as soon as a frame does not draw them, unused pages only in a sweep
        // frame. Failed pages stay, as their entry is what stops another try.
        if (!used.count(it->first) && (!it->second.atlas || (sweep && !it->second.failed))) {
            if (it->second.id) device.DestroyTexture(it->second.id);
            if (it->second.atlas) mGui.world().log().Debug(fmt::format("atlas page released ({} x {})", it->second.width, it->second.height));
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
