/*
 * Turns image files, built-in patterns and render texture descriptions into Texture objects and
 * gives them their device copies on demand. DeviceTexture() creates the device texture at its
 * first use and later resends the pixels when Apply() has moved mVersion past the version noted in
 * mGpu. A RenderTexture carries no pixels of its own: DeviceTarget() creates its target, and its
 * DeviceTexture() hands out the texture behind that.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

uint32_t Texture::DeviceTexture(const std::shared_ptr<RenderDevice>& device) {
    if (mImage.empty() || !device) return 0;
    // On the same device the id is kept and pixels are resent only after an Apply(). On first use,
    // or with another device, the code below creates a texture from the current fields.
    if (mGpu.On(device)) {
        if (mGpu.version != mVersion) {
            device->UpdateTexture(mGpu.id, mImage.rgba.data());
            mGpu.version = mVersion;
        }
        return mGpu.id;
    }
    TextureDesc d{mImage.width, mImage.height, filterMode == FilterMode::Bilinear,
                  wrapMode == WrapMode::Repeat, mipmaps};
    mGpu.Set(device, device->CreateTexture(d, mImage.rgba.data()), mVersion);
    return mGpu.id;
}

RenderTexture::RenderTexture(int width, int height)
    : mWidth(std::max(width, 1)), mHeight(std::max(height, 1)) {
    wrapMode = WrapMode::Clamp;
    mipmaps = false;
}

void RenderTexture::SetSize(int width, int height) {
    mWidth = std::max(width, 1);
    mHeight = std::max(height, 1);
    // Released even when the size is unchanged, so the next DeviceTarget() call makes a new one.
    mTarget.Release();
}

uint32_t RenderTexture::DeviceTarget(const std::shared_ptr<RenderDevice>& device) {
    if (!device) return 0;
    if (mTarget.On(device)) return mTarget.id;
    mTarget.Set(device, device->CreateRenderTarget(mWidth, mHeight), 1);
    return mTarget.id;
}

// Goes through DeviceTarget(), so sampling before a camera has drawn creates the target too.
uint32_t RenderTexture::DeviceTexture(const std::shared_ptr<RenderDevice>& device) {
    uint32_t t = DeviceTarget(device);
    return t ? device->RenderTargetTexture(t) : 0;
}

namespace {

// Passes colorAt the distance from the centre, capped at 1 in the corners. The channels it returns
// must lie in 0..1, as nothing clamps them before the cast to a byte.
Image Radial(int size, auto&& colorAt) {
    Image img;
    img.width = img.height = size;
    img.rgba.resize(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centres are mapped into -1..1: at size 4, x = 0 gives -0.75 and x = 3 gives
            // 0.75.
            float dx = (float(x) + 0.5f) / float(size) * 2 - 1, dy = (float(y) + 0.5f) / float(size) * 2 - 1;
            float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
            Color c = colorAt(r);
            uint8_t* p = img.At(x, y);
            p[0] = uint8_t(std::lround(c.r * 255)), p[1] = uint8_t(std::lround(c.g * 255));
            p[2] = uint8_t(std::lround(c.b * 255)), p[3] = uint8_t(std::lround(c.a * 255));
        }
    return img;
}

}  // namespace

std::shared_ptr<Texture> Texture::Builtin(std::string_view name) {
    std::shared_ptr<Texture> t;
    if (name == "White") {
        t = std::make_shared<Texture>(Radial(4, [](float) { return Color(1, 1, 1, 1); }));
    } else if (name == "SoftDot") {
        t = std::make_shared<Texture>(Radial(64, [](float r) {
            float a = 1 - r;
            return Color(1, 1, 1, a * a * (3 - 2 * a));
        }));
    } else if (name == "BlobShadow") {
        t = std::make_shared<Texture>(Radial(64, [](float r) {
            // Constant up to r = 0.2, where the smoothed s is about 0.28, then rising to 1 at the
            // rim, which changes nothing when multiplied.
            float s = 0.35f + 0.65f * std::clamp((r - 0.2f) / 0.8f, 0.0f, 1.0f);
            s = s * s * (3 - 2 * s);
            return Color(s, s, s, 1);
        }));
    } else if (name == "Checker") {
        Image img;
        img.width = img.height = 64;
        img.rgba.resize(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t v = ((x / 8 + y / 8) % 2) ? 255 : 90;
                uint8_t* p = img.At(x, y);
                p[0] = p[1] = p[2] = v, p[3] = 255;
            }
        t = std::make_shared<Texture>(std::move(img));
        return t;  // tiles: keeps Repeat
    } else {
        return nullptr;
    }
    // With Repeat, bilinear filtering at the border would blend in the opposite edge.
    t->wrapMode = WrapMode::Clamp;
    return t;
}

std::shared_ptr<Texture> AssetTraits<Texture>::Load(Assets& assets, std::string_view path, bool quiet) {
    if (path.starts_with("Builtin/")) {
        auto t = Texture::Builtin(path.substr(8));
        if (!t && !quiet) assets.log().Errorf("texture '{}': no such built-in texture", path);
        return t;
    }
    // Quiet, because finding no such file is normal: the path may name a picture, tried below. If
    // both exist, the render texture wins.
    auto rt = assets.Resolve(path, {".rendertexture.json"}, true);
    if (rt) {
        auto j = assets.LoadJson(std::string(path) + ".rendertexture", quiet);
        if (!j) return nullptr;
        // Each side falls back on its own: {"width": 512} gives 512 × 256. The error is logged
        // even when quiet is set.
        auto side = [&](const char* key) {
            const Json* v = j->is_object() && j->contains(key) ? &(*j)[key] : nullptr;
            if (v && v->is_number_integer() && v->get<long long>() >= 1 && v->get<long long>() <= 8192)
                return int(v->get<long long>());
            assets.log().Errorf("{}.rendertexture.json: '{}' must be a whole number in 1..8192; using 256",
                                path, key);
            return 256;
        };
        int w = side("width"), h = side("height");
        return std::make_shared<RenderTexture>(w, h);
    }
    auto file = assets.Resolve(path, {".png", ".jpg", ".jpeg"}, quiet);
    if (!file) return nullptr;
    Image img;
    std::string error;
    // Here too quiet has no say: a file that exists but cannot be decoded is logged.
    if (!LoadImageFile(file->string(), img, error)) {
        assets.log().Errorf("texture '{}': {}", path, error);
        return nullptr;
    }
    return std::make_shared<Texture>(std::move(img));
}

std::shared_ptr<RenderTexture> AssetTraits<RenderTexture>::Load(Assets& assets, std::string_view path,
                                                                bool quiet) {
    auto t = assets.Load<Texture>(path, quiet);
    auto rt = std::dynamic_pointer_cast<RenderTexture>(t);
    if (t && !rt && !quiet) assets.log().Errorf("'{}' is a picture, not a render texture", path);
    return rt;
}

}  // namespace engine
