#pragma once
// Material assets: "<path>.json" under the assets, e.g. assets/Materials/Grass.json:
//   {"color": [0.3, 0.7, 0.3, 1], "mainTexture": "Texture/Grass", "mainTextureScale": [8, 8],
//    "lit": true, "renderMode": "Opaque"}
// Colours multiply the texture and the mesh's vertex colours. A Multiply material darkens what
// is below it (blob shadows); Transparent and Additive ones do not write depth.
// "shader": "Water" draws a water surface (see WaterLook): `color` is the water near the
// camera, `deepColor` far off, `shallowColor` over the shore shelf, `foamColor` at the shore;
// `shoreTexture` and `shoreRect` are set in code by whatever measures the shore.
#include <memory>

#include "engine/core/assets.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

namespace engine {

enum class RenderMode { Opaque, Transparent, Additive, Multiply };
enum class CullFace { Back, Front, Off };

class Material : public Asset {
  public:
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;  // none: white
    Vector2 mainTextureOffset{0, 0};       // added to the scaled UVs (scrolling)
    Vector2 mainTextureScale{1, 1};
    bool lit = true;  // false: the colour as it stands (sky, GUI, effects)
    bool fog = true;
    RenderMode renderMode = RenderMode::Opaque;
    CullFace cull = CullFace::Back;
    int renderQueue = -1;  // draw order between materials; -1: 2000 opaque, 3000 the others
    float depthBias = 0;   // > 0 wins depth ties with what lies under it (decals, shadows)
    ShaderKind shader = ShaderKind::Standard;
    // The water program's look (shader Water), defaults as in WaterLook.
    Color deepColor = WaterLook{}.deep;
    Color shallowColor = WaterLook{}.shallow;
    Color foamColor = WaterLook{}.foam;
    float waveHeight = WaterLook{}.waveHeight;
    float waveLength = WaterLook{}.waveLength;
    float waveSpeed = WaterLook{}.waveSpeed;
    float deepDistance = WaterLook{}.deepDistance;
    float foamWidth = WaterLook{}.foamWidth;
    // Set in code: the distance-to-shore picture, where it lies and what its red channel spans.
    std::shared_ptr<Texture> shoreTexture;
    Vector4 shoreRect{0, 0, 0, 0};
    float shoreRange = WaterLook{}.shoreRange;

    int Queue() const {
        return renderQueue >= 0 ? renderQueue : renderMode == RenderMode::Opaque ? 2000 : 3000;
    }
    // Device state for this material, texture not included.
    DrawItem Style() const;
    // An independent copy (a renderer's own material).
    std::shared_ptr<Material> Clone() const;

    static void Reflect(RecordInfo<Material>& r);
};

template <>
struct AssetTraits<Material> {
    static std::shared_ptr<Material> Load(Assets& assets, std::string_view path, bool quiet);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RenderMode, "Opaque", "Transparent", "Additive", "Multiply");
ENGINE_ENUM_NAMES(engine::CullFace, "Back", "Front", "Off");
ENGINE_ENUM_NAMES(engine::ShaderKind, "Standard", "Water");
