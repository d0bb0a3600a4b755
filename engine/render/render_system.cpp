#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/null_render_device.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
template <class T>
void AddRef(std::vector<Ref<T>>& v, T& x) {
    for (auto& r : v)
        if (r.get() == &x) return;
    v.emplace_back(&x);
}
template <class T>
void RemoveRef(std::vector<Ref<T>>& v, T& x) {
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Ref<T>& r) { return !r || r.get() == &x; }),
            v.end());
}
}  // namespace

namespace {
// Without a device nothing is seen: the null one that takes no draws.
std::shared_ptr<RenderDevice> OrHeadless(std::shared_ptr<RenderDevice> device) {
    return device ? std::move(device) : std::make_shared<NullRenderDevice>(false);
}
}  // namespace

RenderSystem::RenderSystem(World& world, std::shared_ptr<RenderDevice> device)
    : mWorld(world), mDevice(OrHeadless(std::move(device))) {}

RenderSystem::~RenderSystem() {
    if (mBatchMesh) mDevice->DestroyMesh(mBatchMesh);
}

void RenderSystem::SetDevice(std::shared_ptr<RenderDevice> device, std::shared_ptr<void> context) {
    if (mBatchMesh) mDevice->DestroyMesh(mBatchMesh);
    mBatchMesh = 0;
    mDevice = OrHeadless(std::move(device));
    mContext = std::move(context);
}

void RenderSystem::ReleaseDevice() {
    if (mBatchMesh) mDevice->DestroyMesh(mBatchMesh);
    mBatchMesh = 0;
    // Assets still holding device copies see the device gone and let them be; the GL device
    // frees what is left when it is destroyed, here, while the context is current.
    mDevice = OrHeadless(nullptr);
    mContext.reset();
}

void RenderSystem::Add(Camera& c) {
    AddRef(mCameras, c);
}
void RenderSystem::Remove(Camera& c) {
    RemoveRef(mCameras, c);
}
void RenderSystem::Add(Renderer& r) {
    AddRef(mRenderers, r);
}
void RenderSystem::Remove(Renderer& r) {
    RemoveRef(mRenderers, r);
}
void RenderSystem::Add(Light& l) {
    AddRef(mLights, l);
}
void RenderSystem::Remove(Light& l) {
    RemoveRef(mLights, l);
}
void RenderSystem::Add(RenderSettings& s) {
    AddRef(mSettings, s);
}
void RenderSystem::Remove(RenderSettings& s) {
    RemoveRef(mSettings, s);
}

void RenderSystem::Prune() {
    // A reference goes dead only by a destruction, which moves the world's objects count.
    if (mWorld.ObjectsVersion() == mPrunedVersion) return;
    mPrunedVersion = mWorld.ObjectsVersion();
    auto dead = [](const auto& r) { return !r; };
    std::erase_if(mCameras, dead);
    std::erase_if(mRenderers, dead);
    std::erase_if(mLights, dead);
    std::erase_if(mSettings, dead);
}

std::vector<Camera*> RenderSystem::Cameras() const {
    std::vector<Camera*> out;
    CollectCameras(out);
    return out;
}

void RenderSystem::CollectCameras(std::vector<Camera*>& out) const {
    out.clear();
    for (auto& r : mCameras)
        if (r && r->isActiveAndEnabled()) out.push_back(r.get());
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

Camera* RenderSystem::MainCamera() const {
    // What Cameras() would give first among the tagged ones, without sorting them all (scripts
    // ask every frame).
    Camera* best = nullptr;
    for (auto& r : mCameras)
        if (r && r->isActiveAndEnabled() && (!best || r->depth < best->depth) &&
            r->gameObject().CompareTag("MainCamera"))
            best = r.get();
    return best;
}

void RenderSystem::RequestScreenshot(std::string path, long frame) {
    mShotPath = std::move(path);
    mShotFrame = frame;
    mShotDone = false;
}

static void SendToBehaviours(GameObject& go, void (Behaviour::*hook)()) {
    // Copy first: a hook may add components. A registered type without either hook is passed
    // over unasked (most cameras' objects have none: no copy, no cast).
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : go.components()) {
        if (const ComponentTypeInfo* type = c->GetTypeInfo(); type && !type->renderHooks) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
    }
    for (auto& b : targets)
        if (b && b->isActiveAndEnabled()) (b.get()->*hook)();
}

void RenderSystem::RenderCamera(Camera& cam) {
    GameObject& go = cam.gameObject();
    SendToBehaviours(go, &Behaviour::OnPreRender);
    if (!cam.isActiveAndEnabled()) return;  // a hook switched it off
    if (!mDevice->TakesDraws()) {
        // Nothing would see the pass: only the hooks, which scripts rely on, run.
        SendToBehaviours(go, &Behaviour::OnPostRender);
        return;
    }

    PassDesc p;
    if (cam.targetTexture) {
        p.target = cam.targetTexture->DeviceTarget(mDevice);
        if (!p.target) return;
    }
    cam.PixelRect(p.viewport[0], p.viewport[1], p.viewport[2], p.viewport[3]);
    p.clearColor =
        cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox;
    p.clearDepth = cam.clearFlags != CameraClearFlags::Nothing;
    p.clear = cam.backgroundColor;
    p.view = cam.worldToCameraMatrix();
    p.projection = cam.projectionMatrix();
    p.cameraPosition = cam.transform().position();
    p.time = float(std::fmod(mWorld.time().time, 3600.0));  // float seconds stay fine-grained

    const RenderSettings* settings = nullptr;
    for (auto& s : mSettings)
        if (s && s->isActiveAndEnabled()) settings = s.get();
    static const RenderSettings kDefaults;  // never attached: only its field values are read
    if (!settings) settings = &kDefaults;
    p.sky = cam.clearFlags == CameraClearFlags::Skybox;
    p.skyTop = settings->skyTopColor;
    p.skyHorizon = settings->skyHorizonColor;
    p.skyBottom = settings->skyBottomColor;
    // Under a sky the clear colour shows only beneath see-through water (RenderQueue::Submit):
    // the sky's colour a little below the horizon, what the sea let through when the sky was
    // drawn under it.
    p.clear = p.sky ? Color::Lerp(settings->skyHorizonColor, settings->skyBottomColor, 0.5f) : cam.backgroundColor;
    p.ambient = settings->ambientLight;
    p.fog = settings->fog;
    p.fogColor = settings->fogColor;
    p.fogStart = settings->fogStartDistance;
    p.fogEnd = settings->fogEndDistance;
    const Light* light = nullptr;
    for (auto& l : mLights)
        if (l && l->isActiveAndEnabled() && (!light || l->intensity > light->intensity)) light = l.get();
    if (light) {
        p.lightDirection = light->transform().forward();
        p.lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                        light->color.b * light->intensity, 1};
    } else {
        p.lightColor = {0, 0, 0, 1};  // no light: ambient only
    }

    RenderQueue queue(cam, mDevice, p.view);
    uint32_t mask = uint32_t(cam.cullingMask);
    std::vector<Ref<Renderer>> renderers(mRenderers.begin(), mRenderers.end());
    for (auto& r : renderers) {
        if (!r || !r->isActiveAndEnabled()) continue;
        int layer = r->gameObject().layer();
        if (!(mask & (1u << uint32_t(layer)))) continue;
        r->Collect(queue);
    }
    queue.Sort();
    if (mTrackPicture) {
        mPicture.AddBytes(p.viewport, sizeof p.viewport);
        mPicture.Add(p.target);
        mPicture.Add(p.view);
        mPicture.Add(p.projection);
        mPicture.Add(p.clear);
        mPicture.Add(p.ambient);
        mPicture.Add(p.lightDirection);
        mPicture.Add(p.lightColor);
        mPicture.Add(p.skyTop);
        mPicture.Add(p.skyHorizon);
        mPicture.Add(p.skyBottom);
        mPicture.Add(p.fogColor);
        mPicture.Add(p.fogStart);
        mPicture.Add(p.fogEnd);
        mPicture.Add(uint32_t(p.sky) | uint32_t(p.fog) << 1 | uint32_t(p.clearColor) << 2 | uint32_t(p.clearDepth) << 3);
        queue.AddTo(mPicture, p.time);
    }
    mDevice->BeginPass(p);
    queue.Submit(mBatchMesh);
    mDevice->EndPass();
    SendToBehaviours(go, &Behaviour::OnPostRender);
}

void RenderSystem::Render(World& world) {
    Prune();
    mDevice->SetBackBufferSize(world.platform().screenWidth, world.platform().screenHeight);
    mDevice->BeginFrame();
    mPicture.Reset();
    CollectCameras(mFrameCameras);  // kept between frames: no list made per frame
    bool screenDrawn = false;
    for (Camera* c : mFrameCameras) {
        Ref<Camera> alive(c);
        if (!alive || !alive->isActiveAndEnabled()) continue;
        if (!c->targetTexture) screenDrawn = true;
        RenderCamera(*c);
    }
    if (!screenDrawn && mDevice->TakesDraws()) {
        // Nothing draws to the screen: show black, not last frame's leftovers.
        PassDesc p;
        mDevice->BeginPass(p);
        mDevice->EndPass();
    }
    mLastStats = mDevice->Stats();
}

void TakeDueScreenshot(World& world) {
    if (auto* rs = world.Get<RenderSystem>()) rs->CaptureScreenshotIfDue(world);
}

void RenderSystem::CaptureScreenshotIfDue(World& world) {
    if (mShotFrame > 0 && !mShotDone && world.time().frameCount >= mShotFrame) {
        mShotDone = true;
        // What the window shows: the fitted screen and its bars after a resize.
        int w = world.platform().screenWidth, h = world.platform().screenHeight;
        if (!mDevice->screenFit().IsIdentity()) w = mDevice->screenFit().drawableWidth, h = mDevice->screenFit().drawableHeight;
        Image img;
        img.width = w;
        img.height = h;
        std::string error;
        if (!mDevice->ReadPixels(0, 0, 0, w, h, img.rgba)) {
            world.log().Errorf("screenshot '{}': the {} device has no pixels to read", mShotPath,
                               mDevice->Name());
        } else {
            for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the screen is opaque
            if (SavePng(mShotPath, img, error))
                world.log().Infof("screenshot: {} ({}x{}, frame {})", mShotPath, w, h,
                                  world.time().frameCount);
            else
                world.log().Errorf("screenshot '{}': {}", mShotPath, error);
        }
    }
}

}  // namespace engine
