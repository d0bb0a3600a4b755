#include "engine/gui/sprite_atlas.h"

#include <fmt/format.h>

#include <fstream>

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
    std::ifstream in(file);
    Json doc;
    try {
        doc = Json::parse(in);
    } catch (const Json::exception& e) {
        log.Errorf("{}: {}", file.string(), e.what());
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = file.stem().string();
    if (!doc.is_object() || !doc.contains("image") || !doc["image"].is_string() || !doc.contains("sprites") ||
        !doc["sprites"].is_object()) {
        log.Errorf("{}: a sprite atlas needs \"image\" and \"sprites\"", file.string());
        return nullptr;
    }
    atlas->pictureFile = file.parent_path() / doc["image"].get<std::string>();
    auto side = [&](const char* key) {
        return doc.contains(key) && doc[key].is_number_integer() ? doc[key].get<int>() : 0;
    };
    atlas->width = side("width");
    atlas->height = side("height");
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
        SpriteFrame frame{name, f.value("x", 0), f.value("y", 0), f.value("w", 0), f.value("h", 0)};
        if (frame.w <= 0 || frame.h <= 0 || frame.x < 0 || frame.y < 0 || frame.x + frame.w > atlas->width ||
            frame.y + frame.h > atlas->height) {
            log.Errorf("{}: sprite \"{}\" lies outside the {} x {} picture", file.string(), name,
                       atlas->width, atlas->height);
            continue;
        }
        atlas->frames.emplace(name, std::move(frame));
    }
    return atlas;
}

}  // namespace engine
