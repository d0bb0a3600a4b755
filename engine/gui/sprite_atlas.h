#pragma once
// A sprite atlas made by the atlas generator: one picture and the named frames in it. Loaded by
// path like any asset: assets.Load<SpriteAtlas>("Gui/Atlas/Hud") reads Hud.json and Hud.png.
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/gui/rgba_image.h"

namespace engine {

struct SpriteFrame {
    std::string name;
    int x = 0, y = 0;  // top-left pixel in the atlas picture (rows top to bottom)
    int w = 0, h = 0;  // size in pixels = size in GUI units at scale 1
};

struct SpriteAtlas : Asset {
    std::string name;  // "Hud"
    RgbaImage image;   // rows top to bottom
    std::unordered_map<std::string, SpriteFrame> frames;

    const SpriteFrame* Find(const std::string& spriteName) const;
    // Texture coordinates of a frame for a texture uploaded bottom row first: (u0, v0, du, dv).
    Vector4 UvRect(const SpriteFrame& f) const;
};

template <>
struct AssetTraits<SpriteAtlas> {
    // "<path>.json" and the picture it names. Errors (bad JSON, missing picture, frames outside
    // it) name the file; null on any of them.
    static std::shared_ptr<SpriteAtlas> Load(Assets& assets, std::string_view path, bool quiet);
    static std::shared_ptr<SpriteAtlas> LoadFile(const std::filesystem::path& file, Log& log);
};

}  // namespace engine
