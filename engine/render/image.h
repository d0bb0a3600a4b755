#pragma once
// RGBA8 pictures in memory and on disk (PNG through SDL2_image). Rows are stored bottom-up, as
// GL reads and uploads them: pixel (0, 0) is the bottom-left corner.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width × height × 4

    bool empty() const { return width <= 0 || height <= 0; }
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    uint8_t* At(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// PNG, JPEG or anything else SDL2_image reads. False and a reason in `error` on failure.
bool LoadImageFile(const std::string& path, Image& out, std::string& error);
bool SavePng(const std::string& path, const Image& image, std::string& error);

}  // namespace engine
