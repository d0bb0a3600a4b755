#pragma once
// TextMesh: a line or block of UTF-8 text drawn with a TrueType font (line breaks with '\n').
// Fonts live under "Fonts/": "DejaVuSans", "DejaVuSans-Bold", "IPAGothic". With no font set, or
// when the set font lacks a character (Japanese in DejaVu), IPA Gothic draws the text.
// The text is rasterised at the GUI camera's pixel scale, so it stays sharp on large screens.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/gui/gui_bounds.h"
#include "engine/gui/rgba_image.h"
#include "engine/gui/text_raster.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class TextMesh final : public Behaviour {
  public:
    // Designer fields.
    std::string text;
    std::string font;   // empty: DejaVuSans-Bold, IPA Gothic for Japanese
    int fontSize = 32;  // GUI units (pixels of the native resolution)
    Color color{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 1};
    int outlineWidth = 0;                             // GUI units; 0 = none
    TextAnchor anchor = TextAnchor::MiddleCenter;     // which point of the text box sits at the transform
    TextAlignment alignment = TextAlignment::Center;  // lines within the box
    float lineSpacing = 1.0f;
    Vector3 scale{1, 1, 1};
    bool rendererEnabled = true;
    std::string sortingLayer = "Default";
    int orderInLayer = 0;

    void SetText(const std::string& value) { text = value; }
    const std::string& GetText() const { return text; }
    void SetColor(const Color& c) { color = c; }
    bool IsVisible() const;

    // The picture at `pixelScale` target pixels per GUI unit (cached until something changes).
    // Empty for an empty text or a missing font. `Version` changes whenever the picture does.
    const RgbaImage& Picture(float pixelScale);
    uint64_t Version() const { return mVersion; }
    float PictureScale() const { return mPictureScale; }
    // Size of the text box in GUI units (scale included) and bounds like a sprite's.
    // pixelScale 0: the scale the text was last drawn at, else the main GUI camera's, so asking
    // for bounds every frame never redraws the picture.
    Vector2 Size(float pixelScale = 0);
    GuiBounds GetBounds(float pixelScale = 0);
    GuiBounds GetWorldBounds(float pixelScale = 0);
    Vector2 Pivot() const;  // (0..1, 0..1) from the anchor, y up
    // The font file the text is drawn with (after the Japanese fallback); empty if none.
    std::string FontFileFor(const std::string& value);

    void Awake() override;
    static void Reflect(TypeInfo<TextMesh>& t);

  private:
    std::string mKey;
    RgbaImage mPicture;
    float mPictureScale = 0;
    uint64_t mVersion = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
ENGINE_ENUM_NAMES(engine::TextAlignment, "Left", "Center", "Right");
