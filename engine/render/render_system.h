#pragma once
// The renderer of a world (a Service and a Subsystem): knows the enabled cameras, renderers,
// lights and render settings, and at the frame's render step draws every camera by depth with
// OnPreRender/OnPostRender sent to the behaviours on the camera's object. Owns the device
// (GL in a window or offscreen, null headless) and takes the --screenshot picture. On a device
// that takes no draws (headless) a camera's frame is its two hooks and nothing else.
// Add it to the world before the scene loads: components register when they are enabled.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/render/picture_signature.h"
#include "engine/render/render_device.h"

namespace engine {

class Camera;
class Light;
class Renderer;
class RenderSettings;
class World;

class RenderSystem final : public Service, public Subsystem {
  public:
    explicit RenderSystem(World& world, std::shared_ptr<RenderDevice> device);
    ~RenderSystem() override;

    const std::shared_ptr<RenderDevice>& device() const { return mDevice; }
    // Another device; `context` (an offscreen window) is kept alive for as long as it is used.
    void SetDevice(std::shared_ptr<RenderDevice> device, std::shared_ptr<void> context = {});
    // Frees every device copy of this world's draws and swaps in a null device (the window host
    // calls it while its GL context is still current, before the window goes).
    void ReleaseDevice();

    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(Renderer& r);
    void Remove(Renderer& r);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(RenderSettings& s);
    void Remove(RenderSettings& s);
    // Enabled cameras, lowest depth first (ties: order of enabling).
    std::vector<Camera*> Cameras() const;
    // The enabled camera tagged "MainCamera" of lowest depth (ties: the first enabled); null if none.
    Camera* MainCamera() const;
    size_t RendererCount() const { return mRenderers.size(); }

    // Writes the back buffer of frame `frame` (world frameCount) as PNG once it is drawn: the
    // host calls CaptureScreenshotIfDue at the end of each frame, after every subsystem (the GUI
    // too) has drawn and before the picture is presented.
    void RequestScreenshot(std::string path, long frame);
    void CaptureScreenshotIfDue(World& world);
    bool ScreenshotDone() const { return mShotDone; }

    // Draws one camera now (tests and the frame's render step).
    void RenderCamera(Camera& camera);
    void Render(World& world) override;
    const RenderStats& LastFrameStats() const { return mLastStats; }
    // While on, each frame's draws are summed up in PictureSignature(): equal values on two
    // frames mean the same picture (the window host slows down while a paused game stands still).
    void TrackPictureChanges(bool on) { mTrackPicture = on; }
    uint64_t PictureSignature() const { return mPicture.value(); }

  private:
    void Prune();
    void CollectCameras(std::vector<Camera*>& out) const;
    World& mWorld;
    std::shared_ptr<void> mContext;  // declared first: goes after the device
    std::shared_ptr<RenderDevice> mDevice;
    std::vector<Ref<Camera>> mCameras;
    std::vector<Ref<Renderer>> mRenderers;
    std::vector<Ref<Light>> mLights;
    std::vector<Ref<RenderSettings>> mSettings;
    std::vector<Camera*> mFrameCameras;
    uint64_t mPrunedVersion = 0;
    uint32_t mBatchMesh = 0;
    std::string mShotPath;
    long mShotFrame = -1;
    bool mShotDone = false;
    bool mWarnedNoPixels = false;
    RenderStats mLastStats;
    bool mTrackPicture = false;
    engine::PictureSignature mPicture;
};

// For hosts: the world's due screenshot, if it has a render system.
void TakeDueScreenshot(World& world);

}  // namespace engine
