// thumbgen: draws the course thumbnails of the course select from the course scenes themselves.
// For every course of the course list it loads the course's stage scene in a headless world with
// an offscreen GL device, lets it settle for a few frames, draws one frame through the course's
// look-down camera alone (no GUI), shrinks it with a box filter for smooth edges, and packs all
// the pictures into one atlas, "CourseThumbs", whose sprites are "samune_course_" + spriteNum.
//
//   thumbgen --assets SRC --generated GEN --out DIR [--size 176x120]
//
// A course whose scene is missing or draws nothing fails the run with a line naming it: a course
// must never ship with a blank picture.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/cameras/lookdown_camera.h"
#include "game/menus/course_select_excel_data.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOversample = 2;
constexpr int kSettleFrames = 3;

struct Picture {
    std::string name;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // top row first
};

bool ParseSize(const std::string& s, int& w, int& h) {
    return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 1024 && h <= 1024;
}

// Puts the look-down camera over the course's islands, turned so the course runs from left
// (the start) to right (the pins) across the landscape picture, and close enough to fill it.
void FrameCourse(engine::World& world, engine::GameObject& lookdown, engine::Camera* eye, float aspect) {
    engine::GameObject* map = nullptr;
    for (auto* root : world.RootObjects())
        if (root->name.rfind("Map", 0) == 0) map = root;
    if (!map) return;  // the camera's own whole-map pose
    engine::Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (auto* child : map->transform().children()) {
        const std::string& n = child->gameObject().name;
        if (n.rfind("Sea", 0) == 0 || n.rfind("OB", 0) == 0) continue;  // the sea and the out-of-bounds volumes
        const engine::Vector3 p = child->position();
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (lo.x > hi.x) return;
    const float margin = 4.0f;
    const float across = hi.x - lo.x + 2 * margin, along = hi.z - lo.z + 2 * margin;
    const float halfFov = eye->fieldOfView * 0.5f * engine::kDeg2Rad;
    const float height = std::max(across * 0.5f, along * 0.5f / aspect) / std::tan(halfFov);
    const engine::Vector3 centre = (lo + hi) * 0.5f;
    // Disabled, so the stage's camera script does not move it back.
    if (auto* script = lookdown.GetComponent<game::LookdownCamera>()) script->SetEnabled(false);
    lookdown.transform().SetPosition({centre.x, height + 2.0f, centre.z});
    lookdown.transform().SetRotation(engine::quat::Euler(90, 0, 90));
}

// Draws one course; false with a reason.
bool DrawCourse(const fs::path& assets, const fs::path& generated, const std::string& scene, int w, int h,
                const fs::path& shot, std::string& why) {
    engine::WorldConfig cfg;
    cfg.assetRoots = {assets, generated};
    cfg.fixedClock = true;
    engine::World world(cfg);
    world.log().SetStderrLevel(engine::LogLevel::Error);
    engine::AppOptions o;
    o.headless = true;
    o.windowWidth = w * kOversample;
    o.windowHeight = h * kOversample;
    o.screenshot = shot.string();
    o.screenshotFrame = kSettleFrames + 1;
    world.platform().screenWidth = o.windowWidth;
    world.platform().screenHeight = o.windowHeight;
    engine::ApplyWorldSetups(world, o);
    auto* rs = world.Get<engine::RenderSystem>();
    if (!rs || !rs->device()) {
        why = "no offscreen drawing";
        return false;
    }
    if (!world.LoadSceneNow(scene)) {
        why = "the scene does not load";
        return false;
    }
    engine::GameObject* lookdown = world.Find("LookdownCamera");
    engine::Camera* eye = lookdown ? lookdown->GetComponent<engine::Camera>() : nullptr;
    if (!eye) {
        why = "the scene has no LookdownCamera";
        return false;
    }
    FrameCourse(world, *lookdown, eye, float(w) / float(h));
    for (int f = 0; f <= kSettleFrames; ++f) {
        // The stage moves its own cameras about as it starts: before every frame only the
        // look-down camera draws, and no GUI.
        for (auto* c : world.FindObjectsOfType<engine::Camera>(true)) c->SetEnabled(c == eye);
        if (auto* gui = world.Find("GUICamera")) gui->SetActive(false);
        lookdown->SetActive(true);
        eye->SetEnabled(true);
        world.Step(1.0f / 60.0f);
        engine::TakeDueScreenshot(world);
    }
    if (!rs->ScreenshotDone()) {
        why = "nothing was drawn";
        return false;
    }
    return true;
}

// Reads the oversampled shot back and averages each block of pixels into one.
bool Shrink(const fs::path& shot, int w, int h, Picture& out, std::string& why) {
    SDL_Surface* raw = IMG_Load(shot.string().c_str());
    if (!raw) {
        why = std::string("cannot read the drawn frame: ") + IMG_GetError();
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s || s->w != w * kOversample || s->h != h * kOversample) {
        if (s) SDL_FreeSurface(s);
        why = "the drawn frame has the wrong size";
        return false;
    }
    out.w = w;
    out.h = h;
    out.rgba.assign(size_t(w) * size_t(h) * 4, 0);
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    long lit = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kOversample; ++dy)
                    for (int dx = 0; dx < kOversample; ++dx)
                        sum += px[size_t(y * kOversample + dy) * size_t(s->pitch) + size_t(x * kOversample + dx) * 4 + size_t(c)];
                uint8_t v = uint8_t(sum / (kOversample * kOversample));
                if (c == 3) v = 255;  // the frame is opaque
                out.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] = v;
                if (c < 3 && v > 8) ++lit;
            }
    SDL_FreeSurface(s);
    if (lit == 0) {
        why = "the drawn frame is black";
        return false;
    }
    return true;
}

bool WriteAtlas(const std::vector<Picture>& pics, const fs::path& dir, std::string& why) {
    if (pics.empty()) {
        why = "the course list has no courses";
        return false;
    }
    const int pad = 2, cw = pics[0].w + pad * 2, ch = pics[0].h + pad * 2;
    const int cols = 4, rows = (int(pics.size()) + cols - 1) / cols;
    const int W = cols * cw, H = rows * ch;
    std::vector<uint8_t> atlas(size_t(W) * size_t(H) * 4, 0);
    nlohmann::json frames = nlohmann::json::object();
    for (size_t i = 0; i < pics.size(); ++i) {
        const Picture& p = pics[i];
        const int ox = int(i % cols) * cw + pad, oy = int(i / cols) * ch + pad;
        for (int y = 0; y < p.h; ++y)
            std::copy_n(&p.rgba[size_t(y) * size_t(p.w) * 4], size_t(p.w) * 4,
                        &atlas[(size_t(oy + y) * size_t(W) + size_t(ox)) * 4]);
        frames[p.name] = {{"x", ox}, {"y", oy}, {"w", p.w}, {"h", p.h}};
    }
    fs::create_directories(dir);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(atlas.data(), W, H, 32, W * 4, SDL_PIXELFORMAT_ABGR8888);
    const fs::path png = dir / "CourseThumbs.png", tmpPng = dir / "CourseThumbs.png.tmp";
    const bool saved = s && IMG_SavePNG(s, tmpPng.string().c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    if (!saved) {
        why = "cannot write " + png.string();
        return false;
    }
    const fs::path js = dir / "CourseThumbs.json", tmpJs = dir / "CourseThumbs.json.tmp";
    {
        std::ofstream out(tmpJs);
        out << nlohmann::json{{"image", "CourseThumbs.png"}, {"width", W}, {"height", H}, {"sprites", frames}}.dump(1)
            << "\n";
        if (!out) {
            why = "cannot write " + js.string();
            return false;
        }
    }
    fs::rename(tmpPng, png);
    fs::rename(tmpJs, js);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path assets, generated, out;
    int w = 176, h = 120;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--assets") assets = v;
        else if (a == "--generated") generated = v;
        else if (a == "--out") out = v;
        else if (a == "--size" && ParseSize(v, w, h)) {
        } else {
            std::fprintf(stderr, "thumbgen: bad option '%s %s'\n", a.c_str(), v.c_str());
            return 2;
        }
    }
    if (assets.empty() || generated.empty() || out.empty()) {
        std::fprintf(stderr, "usage: thumbgen --assets SRC --generated GEN --out DIR [--size WxH]\n");
        return 2;
    }
    // The course list, read with the game's own rules (its errors are the game's errors).
    engine::WorldConfig cfg;
    cfg.assetRoots = {assets, generated};
    engine::World listWorld(cfg);
    listWorld.log().SetStderrLevel(engine::LogLevel::Error);
    auto list = game::LoadCourseSelectInfo(listWorld);
    if (!list || listWorld.log().ErrorCount() > 0) {
        std::fprintf(stderr, "thumbgen: the course list has errors (see above)\n");
        return 1;
    }
    std::map<std::string, std::string> courses;  // spriteNum -> scene, each picture once
    for (auto c : {game::ClassType::Flat, game::ClassType::UpDown, game::ClassType::Special})
        for (const auto& info : *list->Infos(c)) courses.emplace(info.spriteNum, game::CourseSceneName(info));

    std::vector<Picture> pics;
    const fs::path shot = out / "thumbgen-shot.png";
    fs::create_directories(out);
    for (const auto& [sprite, scene] : courses) {
        std::string why;
        Picture p;
        p.name = "samune_course_" + sprite;
        if (!DrawCourse(assets, generated, scene, w, h, shot, why) || !Shrink(shot, w, h, p, why)) {
            std::fprintf(stderr, "thumbgen: %s (%s): %s\n", p.name.c_str(), scene.c_str(), why.c_str());
            return 1;
        }
        pics.push_back(std::move(p));
    }
    fs::remove(shot);
    std::string why;
    if (!WriteAtlas(pics, out, why)) {
        std::fprintf(stderr, "thumbgen: %s\n", why.c_str());
        return 1;
    }
    std::printf("thumbgen: %zu course thumbnails, %dx%d\n", pics.size(), w, h);
    return 0;
}
