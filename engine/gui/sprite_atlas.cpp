#include "engine/gui/sprite_atlas.h"

#include <fmt/format.h>

#include <fstream>

#include "engine/core/assets.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace engine {

const SpriteFrame* SpriteAtlas::Find(const std::string& spriteName) const {
    auto it = frames.find(spriteName);
    return it == frames.end() ? nullptr : &it->second;
}

Vector4 SpriteAtlas::UvRect(const SpriteFrame& f) const {
    float W = float(std::max(1, width)), H = float(std::max(1, height));
    return Vector4(f.x / W, (H - float(f.y + f.h)) / H, f.w / W, f.h / H);
}

RgbaImage SpriteAtlas::LoadPicture(std::string& error) const {
    RgbaImage img = RgbaImage::LoadPng(pictureFile.string(), &error);
    if (!img.empty() && (img.width() != width || img.height() != height)) {
        error = fmt::format("{} is {} x {}, the atlas says {} x {}", pictureFile.string(), img.width(),
                            img.height(), width, height);
        return {};
    }
    return img;
}

bool SpriteAtlas::UploadPicture(const std::function<void(const uint8_t*)>& use, std::string& error) const {
    bool sizeOk = true;
    bool read = RgbaImage::ReadPngBottomUp(
        pictureFile.string(),
        [&](const uint8_t* rgba, int w, int h) {
            if (w != width || h != height) {
                error = fmt::format("{} is {} x {}, the atlas says {} x {}", pictureFile.string(), w, h,
                                    width, height);
                sizeOk = false;
                return;
            }
            use(rgba);
        },
        &error);
    return read && sizeOk;
}

std::shared_ptr<SpriteAtlas> AssetTraits<SpriteAtlas>::Load(Assets& assets, std::string_view path,
                                                            bool quiet) {
    auto file = assets.Resolve(path, {".json"}, quiet);
    return file ? LoadFile(*file, assets.log()) : nullptr;
}

std::shared_ptr<SpriteAtlas> AssetTraits<SpriteAtlas>::LoadFile(const std::filesystem::path& file, Log& log) {
    Json doc;
    std::string error;
    if (!ReadJsonFile(file, doc, error)) {
        log.Error(error);
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = file.stem().string();
    if (!doc.is_object() || !doc.contains("image") || !doc["image"].is_string() || !doc.contains("sprites") ||
        !doc["sprites"].is_object()) {
        log.Errorf("{}: a sprite atlas needs \"image\" and \"sprites\"", file.string());
        return nullptr;
    }
    // The picture lies beside the atlas: a path that leaves its folder is refused like any other
    // asset path.
    const std::string image = doc["image"].get<std::string>();
    if (!Assets::IsSafePath(image)) {
        log.Errorf("{}: picture path '{}' refused: it must stay inside the asset folder", file.string(), image);
        return nullptr;
    }
    atlas->pictureFile = file.parent_path() / image;
    // Sizes and frame edges are pixel counts: anything else (a string, a float, a number past
    // 65536) is refused rather than converted.
    constexpr long long kMaxSide = 65536;
    auto pixels = [](const Json& j, const char* key, long long& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;  // absent: 0
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > kMaxSide) return false;
        out = it->get<long long>();
        return true;
    };
    long long width = 0, height = 0;
    if (!pixels(doc, "width", width) || !pixels(doc, "height", height)) {
        log.Errorf("{}: \"width\" and \"height\" must be pixel counts 0-{}", file.string(), kMaxSide);
        return nullptr;
    }
    atlas->width = int(width);
    atlas->height = int(height);
    std::error_code ec;
    if (atlas->width <= 0 || atlas->height <= 0) {
        // No size given: the picture says it.
        std::string error;
        RgbaImage img = RgbaImage::LoadPng(atlas->pictureFile.string(), &error);
        if (img.empty()) {
            log.Errorf("{}: {}", file.string(), error);
            return nullptr;
        }
        atlas->width = img.width();
        atlas->height = img.height();
    } else if (!std::filesystem::is_regular_file(atlas->pictureFile, ec)) {
        log.Errorf("{}: cannot read {}", file.string(), atlas->pictureFile.string());
        return nullptr;
    }
    for (auto& [name, f] : doc["sprites"].items()) {
        long long x = 0, y = 0, w = 0, h = 0;
        if (!f.is_object() || !pixels(f, "x", x) || !pixels(f, "y", y) || !pixels(f, "w", w) || !pixels(f, "h", h)) {
            log.Errorf("{}: sprite \"{}\" needs pixel counts x, y, w and h", file.string(), name);
            continue;
        }
        if (w <= 0 || h <= 0 || x + w > atlas->width || y + h > atlas->height) {
            log.Errorf("{}: sprite \"{}\" lies outside the {} x {} picture", file.string(), name,
                       atlas->width, atlas->height);
            continue;
        }
        atlas->frames.emplace(name, SpriteFrame{name, int(x), int(y), int(w), int(h)});
    }
    return atlas;
}

}  // namespace engine
