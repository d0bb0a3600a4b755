/*
 * Gathers the draws of one camera pass and replays them on the device. Stored meshes bring their
 * own device id, while geometry made this frame is appended to one shared batch and drawn by index
 * range. Each draw gets a sort key and a view depth when it is pushed. The order of calls matters:
 * add everything, Sort, then AddTo if a signature is wanted, then Submit, which relies on the
 * sorted order.
 */
#include "engine/render/render_queue.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"

namespace engine {

// Holds the camera by reference, so the camera must outlive the queue; the view matrix is copied.
RenderQueue::RenderQueue(const Camera& camera, std::shared_ptr<RenderDevice> device, const Matrix4& view)
    : mCamera(camera), mDevice(std::move(device)), mView(view) {
    // The inverse view maps camera space to world space: its last column is the camera's position
    // and its third the +z axis, the direction in which view depth grows.
    Matrix4 inv = glm::inverse(view);
    mCameraPosition = Vector3(inv[3]);
    mCameraForward = SafeNormalize(Vector3(inv[2]));
    const float pixels = float(camera.pixelHeight());
    // With 1080 pixels, an orthographic size of 5 gives 1080 / 10 = 108 pixels per unit; a 60
    // degree field of view gives about 935 at depth 1, so ScreenHeight makes a sphere of radius 1
    // at depth 10 about 187 pixels tall.
    mPixelsPerUnit = camera.orthographic ? pixels / (2 * std::max(camera.orthographicSize, 1e-6f))
                                         : pixels / (2 * std::tan(glm::radians(camera.fieldOfView) / 2));
}

float RenderQueue::ScreenHeight(const Vector3& centre, float radius) const {
    const float diameter = 2 * radius * mPixelsPerUnit;
    if (mCamera.orthographic) return diameter;
    const float depth = (mView * Vector4(centre, 1)).z;
    // Also keeps the division below away from zero and negative depths.
    if (depth <= radius) return float(mCamera.pixelHeight());
    return diameter / depth;
}

void RenderQueue::Push(const DrawItem& item, const SortKey& key, const Vector3& sortPoint, bool batched) {
    // Depth along the view axis, not the straight-line distance to the camera.
    float distance = (mView * Vector4(sortPoint, 1)).z;
    mItems.push_back({item, key, distance, uint32_t(mItems.size()), batched});
}

void RenderQueue::AddMesh(Mesh& mesh, int subMesh, const Matrix4& model, const Material& material,
                          int sortingLayer, int sortingOrder) {
    auto ranges = mesh.data().Ranges();
    if (subMesh < 0 || size_t(subMesh) >= ranges.size()) return;
    uint32_t id = mesh.DeviceMesh(mDevice);
    if (!id) return;
    DrawItem d = material.Style();
    d.mesh = id;
    d.range = ranges[size_t(subMesh)];
    d.model = model;
    d.texture = material.mainTexture ? material.mainTexture->DeviceTexture(mDevice) : 0;
    if (d.shader == ShaderKind::Water && material.shoreTexture)
        d.water.shoreTexture = material.shoreTexture->DeviceTexture(mDevice);
    // The sort point is the model's origin, not the middle of its bounds.
    Push(d, SortKey{material.Queue(), sortingLayer, sortingOrder}, Vector3(model[3]), false);
}

void RenderQueue::AddGeometry(const MeshData& g, const Matrix4& model, const DrawItem& style,
                              Texture* texture, const SortKey& key, const Vector3& sortPoint) {
    if (g.indices.empty()) return;
    // Both offsets must be read before anything is appended. If the batch already holds 8
    // vertices, the new geometry's index 2 becomes 10.
    uint32_t base = uint32_t(mBatch.positions.size());
    uint32_t start = uint32_t(mBatch.indices.size());
    size_t n = g.positions.size();
    mBatch.positions.insert(mBatch.positions.end(), g.positions.begin(), g.positions.end());
    // Normals, uvs and colours must stay as long as the positions, since one index addresses them
    // all. An array whose length doesn't match is replaced by defaults for the new vertices.
    if (g.normals.size() == n)
        mBatch.normals.insert(mBatch.normals.end(), g.normals.begin(), g.normals.end());
    else
        mBatch.normals.resize(mBatch.positions.size(), Vector3(0, 0, -1));
    if (g.uvs.size() == n)
        mBatch.uvs.insert(mBatch.uvs.end(), g.uvs.begin(), g.uvs.end());
    else
        mBatch.uvs.resize(mBatch.positions.size(), Vector2(0));
    if (g.colors.size() == n)
        mBatch.colors.insert(mBatch.colors.end(), g.colors.begin(), g.colors.end());
    else
        mBatch.colors.resize(mBatch.positions.size(), Color());
    for (uint32_t i : g.indices) mBatch.indices.push_back(base + i);
    DrawItem d = style;
    d.range = {start, uint32_t(g.indices.size())};
    // Vertices stay in model space in the batch, so each range keeps its own matrix.
    d.model = model;
    d.texture = texture ? texture->DeviceTexture(mDevice) : 0;
    Push(d, key, sortPoint, true);
}

void RenderQueue::AddQuads(std::span<const SpriteQuad> quads, const Matrix4& model, const DrawItem& style,
                           Texture* texture, const SortKey& key) {
    if (quads.empty()) return;
    MeshData g;
    g.positions.reserve(quads.size() * 4);
    Vector3 centre(0);
    for (const SpriteQuad& q : quads) {
        uint32_t b = uint32_t(g.positions.size());
        const Vector2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
        for (int k = 0; k < 4; ++k) {
            g.positions.push_back(q.corners[k]);
            g.uvs.push_back(uv[k]);
            g.colors.push_back(q.color);
            centre += q.corners[k];
        }
        // Clockwise as seen by a camera looking along +z at the quad.
        g.indices.insert(g.indices.end(), {b, b + 3, b + 2, b, b + 2, b + 1});
    }
    // All the quads become one draw with one distance, taken at the mean of their corners; among
    // themselves they keep the order given.
    centre /= float(g.positions.size());
    AddGeometry(g, model, style, texture, key, Vector3(model * Vector4(centre, 1)));
}

DrawItem RenderQueue::SpriteStyle() {
    DrawItem d;
    d.lit = false;
    d.fog = false;
    d.blend = BlendMode::Alpha;
    d.depthWrite = false;
    d.cull = CullMode::Off;
    return d;
}

void RenderQueue::Sort() {
    std::stable_sort(mItems.begin(), mItems.end(), [](const Entry& a, const Entry& b) {
        if (a.key.queue != b.key.queue) return a.key.queue < b.key.queue;
        if (a.key.sortingLayer != b.key.sortingLayer) return a.key.sortingLayer < b.key.sortingLayer;
        // Layer and order outrank distance, in opaque queues too: order 0 at depth 5 draws before
        // order 1 at depth 50.
        if (a.key.sortingOrder != b.key.sortingOrder) return a.key.sortingOrder < b.key.sortingOrder;
        // See-through queues go far to near; opaque ones near to far, so hidden pixels fail
        // the depth test before they are shaded.
        if (a.distance != b.distance)
            return a.key.queue > 2500 ? a.distance > b.distance : a.distance < b.distance;
        return a.seq < b.seq;
    });
}

void RenderQueue::AddTo(PictureSignature& s, float time) const {
    for (const Entry& e : mItems) {
        const DrawItem& d = e.item;
        // A batched entry has no mesh id of its own until Submit, so it adds 0 here and its
        // vertices are summed below.
        s.Add(e.batched ? 0u : d.mesh);
        s.Add(d.range);
        s.Add(d.model);
        s.Add(d.color);
        s.Add(d.texture);
        s.Add(d.uvOffset);
        s.Add(d.uvScale);
        s.Add(d.depthBias);
        // Flags take bits 0 to 3, blend starts at bit 4, cull at 8 and shader at 12. Blend and
        // cull values must stay below 16 or they would run into the next field.
        s.Add(uint32_t(d.lit) | uint32_t(d.fog) << 1 | uint32_t(d.depthWrite) << 2 | uint32_t(d.depthTest) << 3 |
              uint32_t(d.blend) << 4 | uint32_t(d.cull) << 8 | uint32_t(d.shader) << 12);
        if (d.shader == ShaderKind::Water) {
            s.Add(d.water);
            s.Add(time);
        }
    }
    s.AddAll(mBatch.positions);
    s.AddAll(mBatch.normals);
    s.AddAll(mBatch.uvs);
    s.AddAll(mBatch.colors);
    s.AddAll(mBatch.indices);
}

// The caller owns `batchMesh` and passes it again to reuse it; a pass without batched geometry
// leaves it untouched.
void RenderQueue::Submit(uint32_t& batchMesh) {
    if (!mBatch.indices.empty()) {
        if (!batchMesh)
            batchMesh = mDevice->CreateMesh(mBatch, true);
        else
            mDevice->UpdateMesh(batchMesh, mBatch);
    }
    auto draw = [&](Entry& e) {
        // Every batched entry shares this mesh and differs by its range.
        if (e.batched) e.item.mesh = batchMesh;
        mDevice->Draw(e.item);
    };
    // Under a sky, see-through water goes first among the see-through draws and writes depth, so
    // the sky shades only what neither the opaque world nor the sea hides: most of the picture
    // below the horizon is sea, and a software renderer pays for every pixel it shades twice.
    // Where nothing lies under the sea it shows the pass's clear colour (the sky just below the
    // horizon), and nothing see-through beneath its surface is drawn over it.
    const bool seaFirst = mCamera.clearFlags == CameraClearFlags::Skybox;
    auto seeThroughSea = [&](const Entry& e) {
        return seaFirst && e.key.queue > 2500 && e.item.shader == ShaderKind::Water;
    };
    bool skyDone = false;
    for (Entry& e : mItems) {
        // The items are sorted, so at the first see-through one all opaque draws are done. Opaque,
        // glass, water under a sky thus draws as opaque, water, sky, glass.
        if (!skyDone && e.key.queue > 2500) {
            for (Entry& sea : mItems)
                if (seeThroughSea(sea)) {
                    // Overrides the material's own setting; without the depth written here the sky
                    // would be shaded over the sea's pixels.
                    sea.item.depthWrite = true;
                    draw(sea);
                }
            mDevice->DrawSky();
            skyDone = true;
        }
        // The sea was drawn ahead of the sky and must not be blended a second time.
        if (!seeThroughSea(e)) draw(e);
    }
    // Reached when the queue is empty or holds only opaque draws.
    if (!skyDone) mDevice->DrawSky();
}

}  // namespace engine
