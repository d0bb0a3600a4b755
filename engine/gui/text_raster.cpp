/*
 * Lays out UTF-8 text and draws it into an RGBA image through SDL_ttf. RasterText takes a fill
 * font and, if needed, an outline font from the FontCache, splits the text into lines and renders
 * each line to an alpha mask. It measures all the masks before it creates the image, then blends
 * them in with the colours of the style. FontCache owns the open font handles, so callers must not
 * close them or use them after the cache is gone.
 */
#include "engine/gui/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        // The high bits of the lead byte tell how many continuation bytes follow; -1 marks a byte
        // that cannot start a character. E3 81 82 has two: 3, then 3 * 64 + 1 = 193, then 193 * 64
        // + 2 = 12354, which is U+3042.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // Keeps a sequence cut off at the end of the text from being read past its last byte.
        bool ok = extra >= 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = s[i + k];
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : char32_t(0xFFFD));
        // After a bad sequence only one byte is skipped, so a valid character right behind it is
        // still decoded: E3 41 gives U+FFFD and then 'A'.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

FontCache::FontCache() {
    mInitialised = TTF_Init() == 0;
}

FontCache::~FontCache() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : mFonts) TTF_CloseFont(font);
    if (mInitialised) TTF_Quit();
}

TTF_Font* FontCache::Get(const std::string& path, int size, int outline, std::string* error) {
    if (!mInitialised) {
        if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
        return nullptr;
    }
    if (size <= 0) {
        if (error) *error = "font size must be above 0";
        return nullptr;
    }
    // The outline is a setting on the handle itself, so it is part of the key. With a shared
    // handle, asking for the outline font would also change how the fill is drawn.
    auto key = std::make_tuple(path, size, outline);
    if (auto it = mFonts.find(key); it != mFonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    // A failed open is not stored, so the next call tries the file again.
    if (!font) {
        if (error) *error = "cannot open font " + path + ": " + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    mFonts.emplace(key, font);
    return font;
}

std::u32string FontCache::MissingGlyphs(const std::string& path, std::string_view text, std::string* error) {
    std::u32string missing;
    // Which glyphs a font has does not depend on its size, so one fixed size lets every check of a
    // file share a handle.
    TTF_Font* font = Get(path, 16, 0, error);
    if (!font) return missing;
    for (char32_t cp : DecodeUtf8(text)) {
        if (cp == '\n' || cp == '\r') continue;
        if (!TTF_GlyphIsProvided32(font, Uint32(cp)) && missing.find(cp) == std::u32string::npos)
            missing.push_back(cp);
    }
    return missing;
}

namespace {

// Alpha mask of one line drawn white; empty for an empty line.
struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> a;
};

Mask RenderMask(TTF_Font* font, const std::string& line, std::string* error) {
    Mask m;
    // A blank line is valid text, so it returns before SDL_ttf can report an error for it.
    if (line.empty()) return m;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        if (error) *error = std::string("cannot draw text: ") + TTF_GetError();
        return m;
    }
    // RGBA32 fixes the byte order in memory on every platform, which is why alpha can be read at
    // offset 3 below.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return m;
    m.w = c->w;
    m.h = c->h;
    m.a.resize(size_t(m.w) * m.h);
    SDL_LockSurface(c);
    for (int y = 0; y < m.h; ++y) {
        // Rows are found by pitch because a surface may pad them beyond w * 4 bytes.
        const uint8_t* row = static_cast<const uint8_t*>(c->pixels) + size_t(y) * c->pitch;
        for (int x = 0; x < m.w; ++x) m.a[size_t(y) * m.w + x] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return m;
}

void BlendMask(RgbaImage& img, const Mask& m, int x0, int y0, const Color& c) {
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (uint8_t a = m.a[size_t(y) * m.w + x]) img.BlendPixel(x0 + x, y0 + y, c, a / 255.0f);
}

std::vector<std::string> SplitLines(std::string_view text) {
    // Starting with one line means the result is never empty, so lines.size() - 1 in RasterText
    // cannot wrap. "a\n" gives two lines, the second blank.
    std::vector<std::string> lines(1);
    for (char ch : text) {
        if (ch == '\r') continue;
        if (ch == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(ch);
    }
    return lines;
}

}  // namespace

RgbaImage RasterText(FontCache& fonts, std::string_view utf8, const TextStyle& st, std::string* error) {
    TTF_Font* fill = fonts.Get(st.fontPath, st.size, 0, error);
    if (!fill) return {};
    int o = std::max(0, st.outlineWidth);
    TTF_Font* outline = o > 0 ? fonts.Get(st.fontPath, st.size, o, error) : nullptr;
    if (o > 0 && !outline) return {};

    std::vector<std::string> lines = SplitLines(utf8);
    std::vector<Mask> fillMasks, outlineMasks;
    int textW = 0;
    for (const std::string& line : lines) {
        // A fresh string per line, so text already in the caller's error is not mistaken for a
        // failure here.
        std::string err;
        fillMasks.push_back(RenderMask(fill, line, &err));
        if (!err.empty()) {
            if (error) *error = err;
            return {};
        }
        // Without an outline an empty mask is still added, so index i means the same line in both
        // vectors.
        outlineMasks.push_back(outline ? RenderMask(outline, line, &err) : Mask{});
        // An outline adds o pixels on both sides: a fill 100 wide with o = 2 needs at least 104.
        int w = outline ? std::max(outlineMasks.back().w, fillMasks.back().w + 2 * o) : fillMasks.back().w;
        textW = std::max(textW, w);
    }
    int lineH = TTF_FontHeight(fill) + 2 * o;
    // At least one pixel, so a zero or negative lineSpacing still moves each line down.
    int advance = std::max(1, int(std::lround(TTF_FontLineSkip(fill) * st.lineSpacing)));
    // Only the last line needs its full height. With lineH 42, advance 38 and three lines this is
    // 42 + 76 = 118.
    int textH = lineH + advance * int(lines.size() - 1);
    int sx = st.shadowX, sy = st.shadowY;
    bool shadow = (sx != 0 || sy != 0) && st.shadow.a > 0;
    int pad = std::max(0, st.padding);
    int W = textW + 2 * pad + (shadow ? std::abs(sx) : 0);
    int H = textH + 2 * pad + (shadow ? std::abs(sy) : 0);
    // Never smaller than 1 by 1, so callers can take an empty image as a sign of failure.
    RgbaImage img(std::max(1, W), std::max(1, H));
    // A shadow to the left or upwards pushes the text the other way to make room. With pad 4 and
    // sx = -3 the text starts at 7 and its shadow at 4.
    int baseX = pad + (shadow && sx < 0 ? -sx : 0);
    int baseY = pad + (shadow && sy < 0 ? -sy : 0);

    // Shadow first, then outline, then fill: each pass over every line.
    for (int pass = 0; pass < 3; ++pass) {
        // Each pass finishes all lines before the next begins. Otherwise, with tight line spacing,
        // the outline of one line could cover the fill of the line above.
        if (pass == 0 && !shadow) continue;
        if (pass == 1 && !outline) continue;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Mask& fm = fillMasks[i];
            const Mask& om = outlineMasks[i];
            // Must match the width used for textW above, or aligned lines would shift. For textW
            // 200 and lineW 150, Center moves the line by 25 and Right by 50.
            int lineW = outline ? std::max(om.w, fm.w + 2 * o) : fm.w;
            int x = baseX;
            if (st.alignment == TextAlignment::Center) x += (textW - lineW) / 2;
            if (st.alignment == TextAlignment::Right) x += textW - lineW;
            int y = baseY + advance * int(i);
            if (pass == 0) {
                const Mask& m = outline ? om : fm;
                BlendMask(img, m, x + sx, y + sy, st.shadow);
            } else if (pass == 1) {
                BlendMask(img, om, x, y, st.outline);
            } else {
                // The outline mask starts o pixels further out than the fill, so the fill moves in
                // by o to sit in its middle.
                BlendMask(img, fm, x + o, y + o, st.fill);
            }
        }
    }
    return img;
}

}  // namespace engine
