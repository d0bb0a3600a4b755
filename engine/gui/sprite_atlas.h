#pragma once
// A sprite atlas made by the atlas generator: one picture and the named frames in it. Loaded by
// path like any asset: assets.Load<SpriteAtlas>("Gui/Atlas/Hud") reads Hud.json only; the
// picture (Hud.png) is decoded when something draws from it, and not kept after the upload.
#include <filesystem>
#include <functional>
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
    std::string name;                   // "Hud"
    int width = 0, height = 0;          // of the picture, in pixels
    std::filesystem::path pictureFile;  // the PNG next to the JSON
    std::unordered_map<std::string, SpriteFrame> frames;

    const SpriteFrame* Find(const std::string& spriteName) const;
    // Texture coordinates of a frame for a texture uploaded bottom row first: (u0, v0, du, dv).
    Vector4 UvRect(const SpriteFrame& f) const;
    // Decodes the picture (rows top to bottom) afresh on each call: the caller keeps it for as
    // long as it needs it. Empty, with `error` naming the file, when it cannot be read or its
    // size is not the one the JSON gives.
    RgbaImage LoadPicture(std::string& error) const;
    // Decodes the picture and lends it to `use`, bottom row first (the device's order), with no
    // copy kept; false with `error` as LoadPicture gives it.
    bool UploadPicture(const std::function<void(const uint8_t* rgba)>& use, std::string& error) const;
};

template <>
struct AssetTraits<SpriteAtlas> {
    // "<path>.json" and the picture it names. Errors (bad JSON, missing picture, frames outside
    // it) name the file; null on any of them. The generator writes the picture's "width" and
    // "height" into the JSON; a file without them has its picture decoded once to learn them.
    static std::shared_ptr<SpriteAtlas> Load(Assets& assets, std::string_view path, bool quiet);
    static std::shared_ptr<SpriteAtlas> LoadFile(const std::filesystem::path& file, Log& log);
};

}  // namespace engine
