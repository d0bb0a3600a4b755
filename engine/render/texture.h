#pragma once
// Texture assets. Loaded by path from PNG/JPEG ("Texture/Ball/ball_soccer"), made in code from an
// Image, or one of the built-ins: "Builtin/White", "Builtin/SoftDot" (round, alpha falls to 0 at
// the rim: particles, glows), "Builtin/BlobShadow" (dark centre to white rim, for Multiply),
// "Builtin/Checker" (grey and white squares, 8 × 8 per tile, repeating).
// RenderTexture is a texture a camera draws into ("targetTexture"); as a file it is a JSON
// "<path>.rendertexture.json" holding {"width": W, "height": H}.
#include <filesystem>
#include <memory>

#include "engine/core/assets.h"
#include "engine/render/gpu_handle.h"
#include "engine/render/image.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture : public Asset {
  public:
    Texture() = default;
    explicit Texture(Image image) : mImage(std::move(image)) {}
    ~Texture() override = default;

    // Change before the first draw, or call Apply() after.
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Repeat;
    bool mipmaps = true;

    virtual int width() const { return mImage.width; }
    virtual int height() const { return mImage.height; }
    const Image& image() const { return mImage; }
    // Pixel edits are sent to the device at the next draw after Apply().
    Image& EditImage() { return mImage; }
    void Apply() { ++mVersion; }

    // The device texture, uploaded on first use; 0 when there is nothing to upload.
    virtual uint32_t DeviceTexture(const std::shared_ptr<RenderDevice>& device);

    static std::shared_ptr<Texture> Builtin(std::string_view name);  // null for an unknown name

  protected:
    Image mImage;
    uint64_t mVersion = 1;
    GpuHandle mGpu{GpuKind::Texture};
};

class RenderTexture final : public Texture {
  public:
    RenderTexture(int width, int height);
    int width() const override { return mWidth; }
    int height() const override { return mHeight; }
    // Changes the size; the device target is remade at the next draw.
    void SetSize(int width, int height);

    uint32_t DeviceTarget(const std::shared_ptr<RenderDevice>& device);
    uint32_t DeviceTexture(const std::shared_ptr<RenderDevice>& device) override;

  private:
    int mWidth, mHeight;
    GpuHandle mTarget{GpuKind::Target};
};

template <>
struct AssetTraits<Texture> {
    static std::shared_ptr<Texture> Load(Assets& assets, std::string_view path, bool quiet);
};
template <>
struct AssetTraits<RenderTexture> {
    // The same object the Texture loader gives for the path, so a camera and a material that
    // name one render texture share it.
    static std::shared_ptr<RenderTexture> Load(Assets& assets, std::string_view path, bool quiet);
};

}  // namespace engine
