#pragma once
// A ribbon behind a moving object: a point is dropped each time the object has moved
// minVertexDistance from the last one, lives `time` seconds, the object itself is the head, and the ribbon
// faces the camera, narrowing from startWidth to endWidth and fading from startColor to endColor. Switched
// off (enabled false) it neither draws nor records; emitting false keeps drawing what is there without
// adding.
#include <deque>
#include <memory>

#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
  public:
    float time = 0.5f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    std::shared_ptr<Material> material;  // none: unlit, alpha-blended white

    void Clear() { mPoints.clear(); }
    int positionCount() const { return int(mPoints.size()); }

    void OnEnable() override;
    void LateUpdate() override;
    void Collect(RenderQueue& queue) override;
    static void Reflect(TypeInfo<TrailRenderer>& t);

  private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::deque<Point> mPoints;
};

}  // namespace engine
