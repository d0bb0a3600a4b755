/*
 * Blends, copies and counts pixels of a bitmap in memory and moves pictures between PNG files and
 * memory through SDL. Both readers share one helper that yields a surface in RGBA byte order:
 * LoadPng copies its rows into an image of its own, while ReadPngBottomUp flips them in place and
 * lends them to a callback. The public functions free their surface before returning, so no SDL
 * memory outlives a call.
 */
#include "engine/gui/rgba_image.h"

#include <mutex>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
uint8_t ToByte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

void RgbaImage::BlendPixel(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    RgbaPixel& d = at(x, y);
    float da = d.a / 255.0f;
    float oa = sa + da * (1 - sa);
    // Colours are stored straight, so the weighted sum is divided by the resulting alpha. White at
    // 0.5 over opaque black: oa = 1, each channel 0.5, stored as 128. Over a fully transparent
    // pixel da is 0 and the source colour comes out unchanged. The early return above keeps oa
    // over 0.
    auto mix = [&](float s, uint8_t dv) { return (s * sa + dv / 255.0f * da * (1 - sa)) / oa; };
    d = {ToByte(mix(c.r, d.r)), ToByte(mix(c.g, d.g)), ToByte(mix(c.b, d.b)), ToByte(oa)};
}

void RgbaImage::BlendImage(const RgbaImage& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy) {
        for (int sx = 0; sx < src.width(); ++sx) {
            const RgbaPixel& s = src.at(sx, sy);
            if (s.a == 0) continue;
            BlendPixel(x + sx, y + sy, Color(s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.a / 255.0f), 1.0f);
        }
    }
}

void RgbaImage::CopyImage(const RgbaImage& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= mHeight) continue;
        for (int sx = 0; sx < src.width(); ++sx) {
            int dx = x + sx;
            // Transparent source pixels overwrite too, unlike in BlendImage; whatever falls
            // outside this image is clipped.
            if (dx >= 0 && dx < mWidth) at(dx, dy) = src.at(sx, sy);
        }
    }
}

int RgbaImage::CountOpaque(uint8_t threshold) const {
    return int(
        std::count_if(mPixels.begin(), mPixels.end(), [&](const RgbaPixel& p) { return p.a > threshold; }));
}

bool RgbaImage::SavePng(const std::string& path, std::string* error) const {
    // The surface borrows mPixels without copying, so the image must stay unchanged until it is
    // freed; freeing it leaves the pixels alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(data()), mWidth, mHeight, 32,
                                                        mWidth * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        if (error) *error = std::string("cannot write ") + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

namespace {
// The picture as an RGBA surface with rows packed (pitch = width × 4); null with `error` set.
SDL_Surface* LoadRgbaSurface(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = std::string("cannot read ") + path + ": " + IMG_GetError();
        return nullptr;
    }
    // Most pictures already are RGBA: no second copy of them then.
    SDL_Surface* s = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32 || loaded->pitch != loaded->w * 4) {
        s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        // The loaded surface goes whether or not the conversion worked, which leaves the caller
        // one surface to free, or null.
        SDL_FreeSurface(loaded);
    }
    if (!s && error) *error = SDL_GetError();
    return s;
}
}  // namespace

RgbaImage RgbaImage::LoadPng(const std::string& path, std::string* error) {
    SDL_Surface* s = LoadRgbaSurface(path, error);
    if (!s) return {};
    RgbaImage img(s->w, s->h);
    SDL_LockSurface(s);
    // Row by row, since the surface states its own pitch while the image's rows are packed.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(img.data() + size_t(y) * s->w * 4,
                    static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch, size_t(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

void RgbaImage::PrepareParallelLoads() {
    static std::once_flag once;
    // Call it before the loading threads start; repeated calls do nothing.
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG); });
}

bool RgbaImage::ReadPngBottomUp(const std::string& path,
                                const std::function<void(const uint8_t*, int, int)>& use,
                                std::string* error) {
    SDL_Surface* s = LoadRgbaSurface(path, error);
    if (!s) return false;
    SDL_LockSurface(s);
    // Flipped in place, one row of scratch.
    size_t row = size_t(s->w) * 4;
    std::vector<uint8_t> tmp(row);
    auto* px = static_cast<uint8_t*>(s->pixels);
    // Swaps rows from both ends inwards: with 5 rows 0 and 4 change places, then 1 and 3, and row
    // 2 stays.
    for (int top = 0, bottom = s->h - 1; top < bottom; ++top, --bottom) {
        std::memcpy(tmp.data(), px + size_t(top) * row, row);
        std::memcpy(px + size_t(top) * row, px + size_t(bottom) * row, row);
        std::memcpy(px + size_t(bottom) * row, tmp.data(), row);
    }
    // The pointer is valid only during this call. True is returned whatever `use` made of the
    // pixels, so a callback that rejects them has to report that itself.
    use(px, s->w, s->h);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace engine
