#pragma once
// Sprite manifests: JSON recipes for the GUI art (labels, panels, buttons, icons, digit sets,
// placeholder thumbnails). One manifest file makes one atlas named after the file.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/gui/rgba_image.h"
#include "engine/gui/text_raster.h"

namespace atlasgen {

// Font names a manifest may use, mapped to font files (found when the build is configured).
using FontTable = std::map<std::string, std::string>;

// Bad input: the message names the manifest file and the entry.
struct ManifestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SpriteArt {
    std::string name;
    engine::RgbaImage image;  // its size is the sprite's size in GUI units
    std::string pageGroup;    // the entry's "page": sprites drawn together share pages
};

// Draws every sprite a manifest declares, language variants ("_en", "_jp") and numbered series
// expanded. Throws ManifestError on the first bad entry.
std::vector<SpriteArt> DrawManifest(const std::string& manifestPath, const nlohmann::json& doc,
                                    const FontTable& fonts, engine::FontCache& cache);

// Every sprite the manifest declares, in order, without drawing (for checks and tests): its name
// and the size its entry declares (0 x 0 when the content decides, as for unboxed labels).
struct DeclaredSprite {
    std::string name;
    int width = 0, height = 0;
    std::string pageGroup;
};
std::vector<DeclaredSprite> ManifestSprites(const std::string& manifestPath, const nlohmann::json& doc);

}  // namespace atlasgen
