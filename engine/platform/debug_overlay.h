#pragma once
// DebugOverlay: the developer's read-out in the top-left corner of a window, toggled by F3:
// frame rate, frame time, scene, objects, physics bodies, draw calls. Made on the first F3 (so
// it costs nothing until asked for), survives scene changes, draws on its own GUI camera above
// the game's; it changes nothing the game keeps or saves. The window host also offers F4, which
// switches the language between Japanese and English for what is created afterwards.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class TextMesh;

class DebugOverlay final : public Behaviour {
  public:
    // Shows the world's overlay (making it on first use) or hides it; returns whether it shows.
    static bool Toggle(World& world);
    static DebugOverlay* Find(World& world);
    // F4: Japanese <-> English (any other language counts as English); returns the new one's name.
    static const char* ToggleLanguage(World& world);

    // The read-out as it stands (also what is drawn).
    std::string Text() const;

    void Update() override;
    static void Reflect(TypeInfo<DebugOverlay>&) {}

  private:
    Ref<TextMesh> mText;
    double mWindowStart = -1;  // real time the current averaging window began
    int mWindowFrames = 0;
    float mFps = 0, mFrameMs = 0;
};

}  // namespace engine
