#pragma once
// A sprite atlas made by the atlas generator: the named frames of one manifest, on one or more
// pictures (pages). Loaded by path like any asset: assets.Load<SpriteAtlas>("Gui/Atlas/Hud")
// reads Hud.json only; a page's picture is decoded when something draws from it, and not kept
// after the upload. The generator puts each language's sprites and each group a manifest names
// on pages of their own, so a screen uploads the pages it draws and no more.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/gui/rgba_image.h"

namespace engine {

struct SpriteFrame {
    std::string name;
    int page = 0;      // index into SpriteAtlas::pages
    int x = 0, y = 0;  // top-left pixel in the page's picture (rows top to bottom)
    int w = 0, h = 0;  // size in pixels = size in GUI units at scale 1
};

struct AtlasPage {
    std::filesystem::path pictureFile;  // the PNG next to the JSON
    int width = 0, height = 0;          // of the picture, in pixels
};

struct SpriteAtlas : Asset {
    std::string name;  // "Hud"
    std::vector<AtlasPage> pages;
    std::unordered_map<std::string, SpriteFrame> frames;

    const SpriteFrame* Find(const std::string& spriteName) const;
    // Texture coordinates of a frame for its page uploaded bottom row first: (u0, v0, du, dv).
    Vector4 UvRect(const SpriteFrame& f) const;
    // Decodes a page's picture (rows top to bottom) afresh on each call: the caller keeps it for
    // as long as it needs it. Empty, with `error` naming the file, when it cannot be read or its
    // size is not the one the JSON gives.
    RgbaImage LoadPicture(int page, std::string& error) const;
    // Decodes a page's picture and lends it to `use`, bottom row first (the device's order), with
    // no copy kept; false with `error` as LoadPicture gives it.
    bool UploadPicture(int page, const std::function<void(const uint8_t* rgba)>& use, std::string& error) const;
};

template <>
struct AssetTraits<SpriteAtlas> {
    // "<path>.json" and the pictures it names: {"pages": [{"image", "width", "height"}, ...],
    // "sprites": {name: {"page", "x", "y", "w", "h"}}}, or one picture as top-level "image",
    // "width", "height" (sprites without "page"). Errors (bad JSON, missing picture, frames
    // outside it) name the file; null on any of them but a bad sprite, which is left out. A
    // page without "width" and "height" has its picture decoded once to learn them.
    static std::shared_ptr<SpriteAtlas> Load(Assets& assets, std::string_view path, bool quiet);
    static std::shared_ptr<SpriteAtlas> LoadFile(const std::filesystem::path& file, Log& log);
};

}  // namespace engine
