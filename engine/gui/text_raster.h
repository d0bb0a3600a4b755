#pragma once
// Draws UTF-8 text into an RGBA bitmap with SDL_ttf: fill, outline, drop shadow, padding, line breaks,
// alignment and line spacing. The atlas generator draws its labels with it at build time and text
// meshes draw their strings with it at run time, so both look the same.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/math.h"
#include "engine/gui/rgba_image.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

struct TextStyle {
    std::string fontPath;  // a .ttf/.otf file; Japanese needs a CJK font (IPA Gothic)
    int size = 32;         // pixel size handed to the font (roughly the cap-to-descender height)
    Color fill{1, 1, 1, 1};
    Color outline{0, 0, 0, 1};
    int outlineWidth = 0;  // pixels around every glyph; 0 = none
    Color shadow{0, 0, 0, 0.5f};
    int shadowX = 0, shadowY = 0;  // pixels, y down; both 0 = no shadow
    int padding = 0;               // transparent pixels on every side
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;  // multiple of the font's line skip
};

// Decodes UTF-8; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// Open fonts by (file, size, outline). Initialises SDL_ttf for its own lifetime (reference counted).
class FontCache {
  public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // nullptr and an error naming the file when it cannot be opened.
    TTF_Font* Get(const std::string& path, int size, int outline, std::string* error);

    // Code points of `text` (line breaks excluded) that the font has no glyph for.
    std::u32string MissingGlyphs(const std::string& path, std::string_view text, std::string* error);

  private:
    std::map<std::tuple<std::string, int, int>, TTF_Font*> mFonts;
    bool mInitialised = false;
};

// The drawn text, cropped to the text's line boxes plus padding, outline and shadow.
// Empty on error (`error` says why: unreadable font, size 0, ...). An empty string gives a
// padding-only image one line high.
RgbaImage RasterText(FontCache& fonts, std::string_view utf8, const TextStyle& style, std::string* error);

}  // namespace engine
