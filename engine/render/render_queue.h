#pragma once
// What renderers hand to a camera's pass: mesh draws and geometry made this frame (particles,
// trails, GUI quads). The pass sorts by material queue (opaque 2000 before transparent 3000),
// then sorting layer and order, then by distance (see-through queues far to near, opaque ones
// near to far); ties keep the order of submission. Geometry made this frame goes into one vertex batch
// uploaded once per pass.
#include <memory>
#include <span>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_data.h"
#include "engine/render/picture_signature.h"

namespace engine {

class Camera;

// One quad of a sprite or a glyph: corners bottom-left, bottom-right, top-right, top-left in the
// space of the model matrix, the texture rectangle (uvMin at bottom-left) and a colour.
struct SpriteQuad {
    Vector3 corners[4];
    Vector2 uvMin{0, 0};
    Vector2 uvMax{1, 1};
    Color color{1, 1, 1, 1};
};

struct SortKey {
    int queue = 2000;
    int sortingLayer = 0;
    int sortingOrder = 0;
};

class RenderQueue {
  public:
    RenderQueue(const Camera& camera, std::shared_ptr<RenderDevice> device, const Matrix4& view);

    const Camera& camera() const { return mCamera; }
    const std::shared_ptr<RenderDevice>& device() const { return mDevice; }
    Vector3 cameraPosition() const { return mCameraPosition; }
    Vector3 cameraForward() const { return mCameraForward; }
    // How many pixels tall a sphere of `radius` about `centre` (world space) is in this pass;
    // a sphere round the camera or behind it counts as as tall as the view.
    float ScreenHeight(const Vector3& centre, float radius) const;

    void AddMesh(Mesh& mesh, int subMesh, const Matrix4& model, const Material& material,
                 int sortingLayer = 0, int sortingOrder = 0);
    // Geometry in the space of `model`; `style` gives the device state (see Material::Style),
    // `sortPoint` (world space) the distance used for far-to-near sorting.
    void AddGeometry(const MeshData& geometry, const Matrix4& model, const DrawItem& style, Texture* texture,
                     const SortKey& key, const Vector3& sortPoint);
    void AddQuads(std::span<const SpriteQuad> quads, const Matrix4& model, const DrawItem& style,
                  Texture* texture, const SortKey& key);
    // Unlit, alpha-blended, no culling, no fog, no depth writes: the style of sprites and text.
    static DrawItem SpriteStyle();

    // ---- for the render system ----
    void Sort();
    // Uploads the frame's batch to `batchMesh` (made when 0) and draws everything in order.
    void Submit(uint32_t& batchMesh);
    size_t size() const { return mItems.size(); }
    // Everything the pass will draw, in order, into `s` (see PictureSignature); the pass's clock
    // `time` counts only for draws that move with it (water).
    void AddTo(PictureSignature& s, float time) const;

  private:
    struct Entry {
        DrawItem item;
        SortKey key;
        float distance;
        uint32_t seq;
        bool batched;
    };
    void Push(const DrawItem& item, const SortKey& key, const Vector3& sortPoint, bool batched);

    const Camera& mCamera;
    std::shared_ptr<RenderDevice> mDevice;
    Matrix4 mView;
    Vector3 mCameraPosition, mCameraForward;
    float mPixelsPerUnit;  // at a depth of one unit (perspective) or anywhere (orthographic)
    std::vector<Entry> mItems;
    MeshData mBatch;
};

}  // namespace engine
