/*
 * Moves pictures between files and the bottom-up Image layout, using SDL surfaces, which are
 * top-down, as the step between. Loading and saving both flip the rows, so a picture that is saved
 * and loaded again keeps its orientation.
 */
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

bool LoadImageFile(const std::string& path, Image& out, std::string& error) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        error = IMG_GetError();
        return false;
    }
    // Converting first, whatever the file's pixel format, is what makes the fixed 4 bytes per
    // pixel below hold.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(size_t(s->w) * size_t(s->h) * 4);
    SDL_LockSurface(s);
    // Rows go one at a time because the surface's pitch may be wider than width × 4. With h = 3,
    // file row 0 lands in row 2.
    for (int y = 0; y < s->h; ++y)  // the file's top row becomes the last row
        std::memcpy(out.At(0, s->h - 1 - y), static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    size_t(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

bool SavePng(const std::string& path, const Image& image, std::string& error) {
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
        error = "empty image";
        return false;
    }
    std::vector<uint8_t> topDown(image.rgba.size());
    size_t row = size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&topDown[size_t(y) * row], image.At(0, image.height - 1 - y), row);
    // The surface borrows topDown's memory instead of copying it, so the vector must outlive the
    // surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), image.width, image.height, 32,
                                                        int(row), SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
