/*
 * Keeps one world's living GUI components, finds sprites and fonts by name, and runs the frame's
 * input and drawing steps. Components register as references that turn empty when the component is
 * gone, and such entries are pruned as the lists are read. RouteTouches passes input through the
 * main camera to the touch router and then the key navigator; Render draws on the device set here
 * or else on the render system's. Names that fail a lookup are remembered, so each is logged once.
 */
#include "engine/gui/gui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_renderer.h"
#include "engine/gui/sprite.h"
#include "engine/gui/text_mesh.h"
#include "engine/gui/key_navigator.h"
#include "engine/gui/touch_router.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"

namespace engine {

// The helpers are built before the settings are read, so a sorting layer asked for in their
// constructors would not be there yet.
GuiSystem::GuiSystem(World& world)
    : mWorld(world),
      mRouter(std::make_unique<TouchRouter>(*this)),
      mKeys(std::make_unique<KeyNavigator>(*this)),
      mRenderer(std::make_unique<GuiRenderer>(*this)) {
    const Json& gui = world.settings().Section("gui");
    if (gui.is_object() && gui.contains("nativeResolution")) {
        const Json& r = gui["nativeResolution"];
        // A value of the wrong shape is logged and the 640 x 1136 default stays.
        if (r.is_array() && r.size() == 2 && r[0].is_number() && r[1].is_number() && r[0].get<float>() > 0 &&
            r[1].get<float>() > 0)
            mNativeResolution = Vector2(r[0].get<float>(), r[1].get<float>());
        else
            world.log().Error("ProjectSettings: gui.nativeResolution must be [width, height] above zero");
    }
    if (gui.is_object() && gui.contains("sortingLayers") && gui["sortingLayers"].is_array())
        for (const Json& l : gui["sortingLayers"])
            if (l.is_string()) mSortingLayers.push_back(l.get<std::string>());
    // A missing list, or one without a single string, ends here. A layer's position is its index,
    // so "Background" is 0 and "ForeGround" is 2, drawn in front.
    if (mSortingLayers.empty()) mSortingLayers = {"Background", "Default", "ForeGround"};
}

GuiSystem::~GuiSystem() {
    mWorld.RemoveSubsystem(this);
}

GuiSystem& GuiSystem::Of(World& world) {
    if (GuiSystem* g = world.Get<GuiSystem>()) return *g;
    // The world takes ownership through Add, while AddSubsystem gets a plain pointer; the
    // destructor takes that pointer back out.
    GuiSystem& g = world.Add(std::make_unique<GuiSystem>(world));
    world.AddSubsystem(&g);
    return g;
}

void GuiSystem::LoadIndex() {
    if (mIndexLoaded) return;
    // Set before loading, so a missing or malformed index is tried once and not again at every
    // sprite lookup.
    mIndexLoaded = true;
    auto index = mWorld.assets().LoadJson("Gui/Atlas/index");
    if (!index) return;  // logged by the asset loader
    if (!index->is_object() || !index->contains("atlases") || !(*index)["atlases"].is_array()) {
        mWorld.log().Error("Gui/Atlas/index: needs an \"atlases\" list");
        return;
    }
    for (const Json& name : (*index)["atlases"]) {
        if (!name.is_string()) continue;
        std::string n = name.get<std::string>();
        if (auto atlas = mWorld.assets().Load<SpriteAtlas>("Gui/Atlas/" + n)) {
            // Index order is search order: when two atlases hold a frame of the same name, the
            // earlier one wins unless the caller prefers the other.
            mAtlases.push_back(atlas);
            mAtlasByName[n] = atlas;
        }
    }
}

SpriteLookup GuiSystem::FindSprite(const std::string& name, const std::string& preferredAtlas) {
    LoadIndex();
    if (!preferredAtlas.empty()) {
        auto it = mAtlasByName.find(preferredAtlas);
        if (it == mAtlasByName.end()) {
            // An atlas outside the index (a test's or a tool's own) loads by its path.
            if (auto atlas = mWorld.assets().Load<SpriteAtlas>("Gui/Atlas/" + preferredAtlas, true)) {
                // Once listed, this atlas is also searched by later lookups that prefer none,
                // after those already in the list.
                mAtlases.push_back(atlas);
                it = mAtlasByName.emplace(preferredAtlas, atlas).first;
            }
        }
        if (it != mAtlasByName.end())
            if (const SpriteFrame* f = it->second->Find(name)) return {it->second, f};
    }
    for (auto& atlas : mAtlases)
        if (const SpriteFrame* f = atlas->Find(name)) return {atlas, f};
    if (mMissingSprites.insert(name).second) mWorld.log().Errorf("Sprite \"{}\" is not in any atlas", name);
    return {};
}

std::string GuiSystem::FontFile(const std::string& fontName) {
    if (auto it = mFontFiles.find(fontName); it != mFontFiles.end()) return it->second;
    std::string file;
    if (auto path = mWorld.assets().Resolve("Fonts/" + fontName, {".ttf", ".otf"}, true))
        file = path->string();
    if (file.empty() && mMissingFonts.insert(fontName).second)
        mWorld.log().Errorf("Font \"{}\" not found under Fonts/", fontName);
    // An empty result is cached too, so an absent font is not searched for on disk again.
    mFontFiles[fontName] = file;
    return file;
}

int GuiSystem::SortingLayerIndex(const std::string& layer) {
    auto it = std::find(mSortingLayers.begin(), mSortingLayers.end(), layer);
    if (it != mSortingLayers.end()) return int(it - mSortingLayers.begin());
    if (mUnknownLayers.insert(layer).second)
        mWorld.log().Errorf("Sorting layer \"{}\" is unknown; drawn as \"Default\"", layer);
    auto def = std::find(mSortingLayers.begin(), mSortingLayers.end(), "Default");
    // With the default layers an unknown name gets index 1; if the settings name no "Default", it
    // gets 0, the very back.
    return def == mSortingLayers.end() ? 0 : int(def - mSortingLayers.begin());
}

const std::string& GuiSystem::SortingLayerName(int index) const {
    // Static, because the function returns a reference that must stay valid for an index out of
    // range.
    static const std::string kDefault = "Default";
    return index >= 0 && index < int(mSortingLayers.size()) ? mSortingLayers[size_t(index)] : kDefault;
}

void GuiSystem::Register(Sprite& s) {
    mSprites.emplace_back(&s);
}
void GuiSystem::NoteUnchecked(Sprite& s) {
    // The flag keeps a sprite in the list once, however often it is renamed before it shows.
    if (s.mUnchecked) return;
    s.mUnchecked = true;
    mUnchecked.emplace_back(&s);
}

// The sprites that could have a name to report: every other one was looked up under the name it
// has (a name changes only through SetSprite, which lists it again). With `lookUp` the shown
// ones are looked up, as a drawn frame would; those looked up leave the list either way.
void GuiSystem::CheckShownNames(bool lookUp) {
    // A dead sprite is dropped, an unresolved one (hidden, say) waits for a later frame, and a
    // resolved one leaves with its flag cleared so that NoteUnchecked can list it again.
    std::erase_if(mUnchecked, [lookUp](Ref<Sprite>& ref) {
        Sprite* s = ref.get();
        if (!s) return true;
        if (lookUp && !s->Resolved() && s->IsVisible()) s->Frame();
        if (!s->Resolved()) return false;
        s->mUnchecked = false;
        return true;
    });
}

void GuiSystem::Register(TextMesh& t) {
    mTexts.emplace_back(&t);
}
void GuiSystem::Register(Button& b) {
    mButtons.emplace_back(&b);
}
void GuiSystem::Register(GuiCamera& c) {
    mCameras.emplace_back(&c);
}

// Prunes the list itself, then copies plain pointers out in registration order. The copy lets a
// caller's loop survive new registrations, but the pointers hold only as long as their components
// live.
template <class T>
std::vector<T*> GuiSystem::Alive(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    std::vector<T*> out;
    out.reserve(list.size());
    for (auto& r : list) out.push_back(r.get());
    return out;
}

std::vector<Sprite*> GuiSystem::Sprites() {
    return Alive(mSprites);
}
std::vector<TextMesh*> GuiSystem::TextMeshes() {
    return Alive(mTexts);
}
std::vector<Button*> GuiSystem::Buttons() {
    return Alive(mButtons);
}

std::vector<GuiCamera*> GuiSystem::Cameras() {
    std::vector<GuiCamera*> out;
    for (GuiCamera* c : Alive(mCameras))
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](GuiCamera* a, GuiCamera* b) { return a->depth < b->depth; });
    return out;
}

GuiCamera* GuiSystem::MainCamera() {
    // What Cameras() gives first (the lowest depth, the first registered of equals), without
    // making its lists: the touches and the headless check ask every frame.
    GuiCamera* best = nullptr;
    bool dead = false;
    for (auto& r : mCameras) {
        GuiCamera* c = r.get();
        dead |= !c;
        if (c && c->isActiveAndEnabled() && (!best || c->depth < best->depth)) best = c;
    }
    // Pruned after the loop, since erasing inside it would upset the iteration, and only when a
    // dead entry was met.
    if (dead) std::erase_if(mCameras, [](const Ref<GuiCamera>& r) { return !r; });
    return best;
}

void GuiSystem::RouteTouches() {
    // Later calls in the same frame stop here. The frame is marked even when no camera is found,
    // so a camera appearing later in it waits for the next one.
    if (mRoutedFrame == mWorld.time().frameCount) return;
    mRoutedFrame = mWorld.time().frameCount;
    if (GuiCamera* cam = MainCamera()) {
        mRouter->Route(*cam, mWorld.time().unscaledDeltaTime);
        mKeys->Step(*cam);
    }
}

void GuiSystem::SetDevice(RenderDevice* device, int backBufferWidth, int backBufferHeight) {
    // Textures belong to the device that made them, so they are released before the pointer
    // changes; a mere change of size keeps them.
    if (device != mDevice) mRenderer->ReleaseDevice();
    mDevice = device;
    mBackBufferWidth = backBufferWidth;
    mBackBufferHeight = backBufferHeight;
}

void GuiSystem::Draw(RenderDevice& device, int backBufferWidth, int backBufferHeight) {
    mRenderer->Draw(device, backBufferWidth, backBufferHeight);
}

void GuiSystem::BeforeSceneUnload(World&) {
    mRenderer->SweepAtlasPages();
}

void GuiSystem::Render(World& world) {
    RenderDevice* device = mDevice;
    // Picks the device in the same order as the drawing below, so TakesDraws is asked of the one
    // that would be drawn on.
    if (!device)
        if (auto* rs = world.Get<RenderSystem>()) device = rs->device().get();
    if (device && !device->TakesDraws()) {
        // Nothing is seen: no draw list, but names are still checked as a drawn frame would
        // (an unknown sprite is reported headless too).
        if (MainCamera()) CheckShownNames(true);
        return;
    }
    // A device set by SetDevice is drawn without a keeper, so the renderer cannot tell when it
    // expires: call SetDevice with null before destroying it.
    if (mDevice) {
        Draw(*mDevice, mBackBufferWidth, mBackBufferHeight);
    } else if (auto* rs = world.Get<RenderSystem>(); rs && rs->device()) {
        // After the world's renderer: the GUI goes over the 3D cameras.
        mRenderer->Draw(*rs->device(), world.platform().screenWidth, world.platform().screenHeight,
                        rs->device());
    }
    CheckShownNames(false);  // drawing looked the shown ones up
}

}  // namespace engine
