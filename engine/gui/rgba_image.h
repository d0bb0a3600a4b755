#pragma once
// A plain 8-bit RGBA bitmap, rows top to bottom, straight (not premultiplied) alpha.
// Shared by the atlas generator (build time) and text meshes (run time).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct RgbaPixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const RgbaPixel&) const = default;
};

class RgbaImage {
  public:
    RgbaImage() = default;
    RgbaImage(int width, int height) : mWidth(width), mHeight(height), mPixels(size_t(width) * height) {}

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool empty() const { return mWidth <= 0 || mHeight <= 0; }

    RgbaPixel& at(int x, int y) { return mPixels[size_t(y) * mWidth + x]; }
    const RgbaPixel& at(int x, int y) const { return mPixels[size_t(y) * mWidth + x]; }
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(mPixels.data()); }
    uint8_t* data() { return reinterpret_cast<uint8_t*>(mPixels.data()); }

    // Source-over blend of one pixel; out-of-range coordinates are ignored.
    void BlendPixel(int x, int y, const Color& c, float coverage);
    // Draws `src` with its top-left corner at (x, y), source-over.
    void BlendImage(const RgbaImage& src, int x, int y);
    // Copies `src` at (x, y) without blending (atlas packing).
    void CopyImage(const RgbaImage& src, int x, int y);
    // Number of pixels whose alpha is above `threshold`.
    int CountOpaque(uint8_t threshold = 0) const;

    // PNG through SDL_image. Errors go to `error` and return false / an empty image.
    bool SavePng(const std::string& path, std::string* error) const;
    static RgbaImage LoadPng(const std::string& path, std::string* error);
    // Decodes a PNG and lends its pixels to `use` (RGBA, bottom row first, as device textures
    // take them) without a second copy: for uploading big pictures. False when it cannot be read.
    // Readies the PNG decoder once, on the calling thread, so that LoadPng may then run on
    // several threads at a time (the decoder's first use sets up shared state).
    static void PrepareParallelLoads();
    static bool ReadPngBottomUp(const std::string& path,
                                const std::function<void(const uint8_t* rgba, int width, int height)>& use,
                                std::string* error);

  private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<RgbaPixel> mPixels;
};

static_assert(sizeof(RgbaPixel) == 4);

}  // namespace engine
