/*
 * Reads a sprite atlas from its JSON and hands out its frames, texture coordinates and page
 * pictures. LoadFile reads the pages first, because each frame is then checked against the size of
 * its page. Pictures are decoded later, by LoadPicture or UploadPicture, and both compare the real
 * size with the recorded one. A bad page fails the whole atlas, whereas a bad sprite is logged and
 * left out.
 */
#include "engine/gui/sprite_atlas.h"

#include <fmt/format.h>

#include <fstream>

#include "engine/core/assets.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace engine {

// The pointer leads into `frames`, so it is valid only as long as the atlas lives and keeps that
// entry.
const SpriteFrame* SpriteAtlas::Find(const std::string& spriteName) const {
    auto it = frames.find(spriteName);
    return it == frames.end() ? nullptr : &it->second;
}

Vector4 SpriteAtlas::UvRect(const SpriteFrame& f) const {
    const AtlasPage* p = f.page >= 0 && f.page < int(pages.size()) ? &pages[size_t(f.page)] : nullptr;
    float W = float(std::max(1, p ? p->width : 1)), H = float(std::max(1, p ? p->height : 1));
    // Frames count y from the top, the texture from the bottom, so v0 is the frame's lower edge.
    // On a 100 x 200 page, a frame at (10, 20) sized 30 x 40 gives (0.1, 0.7, 0.3, 0.2), with 0.7
    // = (200 - 60) / 200. An unknown page counts as 1 x 1, which avoids dividing by zero.
    return Vector4(f.x / W, (H - float(f.y + f.h)) / H, f.w / W, f.h / H);
}

namespace {
std::string SizeMismatch(const AtlasPage& p, int w, int h) {
    return fmt::format("{} is {} x {}, the atlas says {} x {}", p.pictureFile.string(), w, h, p.width, p.height);
}
}  // namespace

RgbaImage SpriteAtlas::LoadPicture(int page, std::string& error) const {
    if (page < 0 || page >= int(pages.size())) {
        error = fmt::format("atlas {} has no page {}", name, page);
        return {};
    }
    const AtlasPage& p = pages[size_t(page)];
    RgbaImage img = RgbaImage::LoadPng(p.pictureFile.string(), &error);
    // An empty image passes through with the error LoadPng set. A picture of another size is
    // refused because the frames were checked against the recorded size and could reach outside
    // it.
    if (!img.empty() && (img.width() != p.width || img.height() != p.height)) {
        error = SizeMismatch(p, img.width(), img.height());
        return {};
    }
    return img;
}

bool SpriteAtlas::UploadPicture(int page, const std::function<void(const uint8_t*)>& use,
                                std::string& error) const {
    if (page < 0 || page >= int(pages.size())) {
        error = fmt::format("atlas {} has no page {}", name, page);
        return false;
    }
    const AtlasPage& p = pages[size_t(page)];
    // ReadPngBottomUp returns true once the picture was decoded, so the size check inside the
    // callback needs a flag of its own. On a mismatch `use` is not called.
    bool sizeOk = true;
    bool read = RgbaImage::ReadPngBottomUp(
        p.pictureFile.string(),
        [&](const uint8_t* rgba, int w, int h) {
            if (w != p.width || h != p.height) {
                error = SizeMismatch(p, w, h);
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
    // `quiet` affects only the path lookup; errors in a file that was found are logged either way.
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
    // With "pages" present a top-level "image" is not looked at. The object test comes first here
    // and below, since the key lookups need an object.
    const bool paged = doc.is_object() && doc.contains("pages");
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object() ||
        (paged ? !doc["pages"].is_array() || doc["pages"].empty() : !doc.contains("image"))) {
        log.Errorf("{}: a sprite atlas needs \"sprites\" and \"image\" or a list of \"pages\"", file.string());
        return nullptr;
    }
    // Sizes and frame edges are pixel counts: anything else (a string, a float, a number past
    // 65536) is refused rather than converted.
    constexpr long long kMaxSide = 65536;
    // An absent key leaves `out` alone, so the caller's initial 0 stands. The upper limit also
    // makes the later casts to int lossless and keeps x + w far from overflow.
    auto pixels = [](const Json& j, const char* key, long long& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;  // absent: 0
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > kMaxSide) return false;
        out = it->get<long long>();
        return true;
    };
    // Appends a page only after all its checks have passed, in list order, which is what makes a
    // sprite's "page" number a valid index. A single-picture atlas passes the whole document and
    // gets page 0.
    auto readPage = [&](const Json& j, const std::string& where) -> bool {
        if (!j.is_object() || !j.contains("image") || !j["image"].is_string()) {
            log.Errorf("{}: {} needs an \"image\"", file.string(), where);
            return false;
        }
        // The picture lies beside the atlas: a path that leaves its folder is refused like any
        // other asset path.
        const std::string image = j["image"].get<std::string>();
        if (!Assets::IsSafePath(image)) {
            log.Errorf("{}: picture path '{}' refused: it must stay inside the asset folder", file.string(), image);
            return false;
        }
        AtlasPage page;
        page.pictureFile = file.parent_path() / image;
        long long width = 0, height = 0;
        if (!pixels(j, "width", width) || !pixels(j, "height", height)) {
            log.Errorf("{}: \"width\" and \"height\" must be pixel counts 0-{}", file.string(), kMaxSide);
            return false;
        }
        page.width = int(width);
        page.height = int(height);
        std::error_code ec;
        // One missing or zero side is enough to decode the picture here, and both sides are then
        // taken from it. With both given only the file's existence is checked, which keeps loading
        // cheap and leaves the size comparison to the first decode.
        if (page.width <= 0 || page.height <= 0) {
            // No size given: the picture says it.
            std::string error;
            RgbaImage img = RgbaImage::LoadPng(page.pictureFile.string(), &error);
            if (img.empty()) {
                log.Errorf("{}: {}", file.string(), error);
                return false;
            }
            page.width = img.width();
            page.height = img.height();
        } else if (!std::filesystem::is_regular_file(page.pictureFile, ec)) {
            log.Errorf("{}: cannot read {}", file.string(), page.pictureFile.string());
            return false;
        }
        atlas->pages.push_back(std::move(page));
        return true;
    };
    if (paged) {
        for (size_t i = 0; i < doc["pages"].size(); ++i)
            if (!readPage(doc["pages"][i], fmt::format("page {}", i))) return nullptr;
    } else if (!readPage(doc, "the atlas")) {
        return nullptr;
    }
    for (auto& [name, f] : doc["sprites"].items()) {
        // Starting at 0 puts a sprite without "page" on the first page, and one without "w" or "h"
        // fails the size test below.
        long long page = 0, x = 0, y = 0, w = 0, h = 0;
        if (!f.is_object() || !pixels(f, "page", page) || !pixels(f, "x", x) || !pixels(f, "y", y) ||
            !pixels(f, "w", w) || !pixels(f, "h", h)) {
            log.Errorf("{}: sprite \"{}\" needs pixel counts x, y, w and h", file.string(), name);
            continue;
        }
        if (page >= (long long)atlas->pages.size()) {
            log.Errorf("{}: sprite \"{}\" is on page {}, the atlas has {}", file.string(), name, page,
                       atlas->pages.size());
            continue;
        }
        const AtlasPage& p = atlas->pages[size_t(page)];
        // A frame may touch the far edge but not cross it: on a page 100 wide, x = 80 with w = 20
        // ends at 100 and is kept, x = 90 ends at 110 and is left out. Negative values were
        // already refused by `pixels`.
        if (w <= 0 || h <= 0 || x + w > p.width || y + h > p.height) {
            log.Errorf("{}: sprite \"{}\" lies outside the {} x {} picture", file.string(), name, p.width, p.height);
            continue;
        }
        atlas->frames.emplace(name, SpriteFrame{name, int(page), int(x), int(y), int(w), int(h)});
    }
    return atlas;
}

}  // namespace engine
