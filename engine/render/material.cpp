/*
 * Turns material data into draw state. Load builds a Material from JSON through the field table in
 * Reflect, Style translates it into a DrawItem, and Clone makes a separate copy to change without
 * touching the original.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"

namespace engine {

// shoreRange and shoreRect, which Style reads, are not listed, so a material file cannot set them
// through this table.
void Material::Reflect(RecordInfo<Material>& r) {
    r.Field("color", &Material::color);
    r.Field("mainTexture", &Material::mainTexture);
    r.Field("mainTextureOffset", &Material::mainTextureOffset);
    r.Field("mainTextureScale", &Material::mainTextureScale);
    r.Field("lit", &Material::lit);
    r.Field("fog", &Material::fog);
    r.Field("renderMode", &Material::renderMode);
    r.Field("cull", &Material::cull);
    r.Field("renderQueue", &Material::renderQueue);
    r.Field("depthBias", &Material::depthBias);
    r.Field("shader", &Material::shader);
    r.Field("deepColor", &Material::deepColor);
    r.Field("shallowColor", &Material::shallowColor);
    r.Field("foamColor", &Material::foamColor);
    r.Field("waveHeight", &Material::waveHeight);
    r.Field("waveLength", &Material::waveLength);
    r.Field("waveSpeed", &Material::waveSpeed);
    r.Field("deepDistance", &Material::deepDistance);
    r.Field("foamWidth", &Material::foamWidth);
}

// Fills in only the look: mainTexture and renderQueue are not carried over, so the caller has to
// deal with them.
DrawItem Material::Style() const {
    DrawItem d;
    d.color = color;
    d.uvOffset = mainTextureOffset;
    d.uvScale = mainTextureScale;
    d.lit = lit;
    d.fog = fog;
    switch (renderMode) {
        case RenderMode::Opaque:
            d.blend = BlendMode::Opaque;
            break;
        case RenderMode::Transparent:
            d.blend = BlendMode::Alpha;
            break;
        case RenderMode::Additive:
            d.blend = BlendMode::Additive;
            break;
        case RenderMode::Multiply:
            d.blend = BlendMode::Multiply;
            break;
    }
    // A blended surface that wrote depth would hide whatever is drawn behind it later.
    d.depthWrite = renderMode == RenderMode::Opaque;
    d.cull = cull == CullFace::Back    ? CullMode::Back
             : cull == CullFace::Front ? CullMode::Front
                                       : CullMode::Off;
    d.depthBias = depthBias;
    d.shader = shader;
    // Filled by position, so the order must follow the member's declaration; two swapped floats
    // would still compile.
    d.water = {deepColor, shallowColor, foamColor, waveHeight, waveLength, waveSpeed, deepDistance, foamWidth,
               shoreRange, 0, shoreRect};
    return d;
}

// The suffix is added each time: "a" becomes "a (instance)", and a clone of that gets it twice.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->assetPath = assetPath + " (instance)";
    return m;
}

// Null only when the JSON does not load; a file with bad fields still gives a material.
std::shared_ptr<Material> AssetTraits<Material>::Load(Assets& assets, std::string_view path, bool quiet) {
    auto j = assets.LoadJson(path, quiet);
    if (!j) return nullptr;
    auto m = std::make_shared<Material>();
    ReadContext ctx;
    // The context must be filled before ReadRecord, which takes it to read the fields.
    ReadDataRecordContext(assets, path, ctx);
    ReadRecord(*j, *m, ctx);  // field errors are logged; those fields keep their defaults
    return m;
}

}  // namespace engine
