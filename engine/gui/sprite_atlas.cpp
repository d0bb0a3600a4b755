#include "engine/gui/sprite_atlas.h"

#include <fstream>

#include "engine/core/log.h"

namespace engine {

const SpriteFrame* SpriteAtlas::Find(const std::string& spriteName) const {
    auto it = frames.find(spriteName);
    return it == frames.end() ? nullptr : &it->second;
}

Vector4 SpriteAtlas::UvRect(const SpriteFrame& f) const {
    float W = float(std::max(1, image.width())), H = float(std::max(1, image.height()));
    return Vector4(f.x / W, (H - float(f.y + f.h)) / H, f.w / W, f.h / H);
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
    std::string error;
    atlas->image =
        RgbaImage::LoadPng((file.parent_path() / doc["image"].get<std::string>()).string(), &error);
    if (atlas->image.empty()) {
        log.Errorf("{}: {}", file.string(), error);
        return nullptr;
    }
    for (auto& [name, f] : doc["sprites"].items()) {
        SpriteFrame frame{name, f.value("x", 0), f.value("y", 0), f.value("w", 0), f.value("h", 0)};
        if (frame.w <= 0 || frame.h <= 0 || frame.x < 0 || frame.y < 0 ||
            frame.x + frame.w > atlas->image.width() || frame.y + frame.h > atlas->image.height()) {
            log.Errorf("{}: sprite \"{}\" lies outside the {} x {} picture", file.string(), name,
                       atlas->image.width(), atlas->image.height());
            continue;
        }
        atlas->frames.emplace(name, std::move(frame));
    }
    return atlas;
}

}  // namespace engine
