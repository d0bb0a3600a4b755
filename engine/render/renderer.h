#pragma once
// Base of everything a camera draws (mesh renderers, particles, trails; the GUI's sprites and
// text derive from it too). Drawn while enabled and its object is active, by cameras whose
// culling mask holds the object's layer. Subclasses add their draws in Collect().
#include "engine/core/game_object.h"
#include "engine/render/render_queue.h"

namespace engine {

class Renderer : public Behaviour {
  public:
    int sortingLayer = 0;  // GUI: lower layers draw first
    int sortingOrder = 0;  // within a layer, lower orders draw first

    virtual void Collect(RenderQueue& queue) = 0;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<Renderer>& t);
};

}  // namespace engine
