/*
 * Turns the text fields of a component into a cached RGBA picture and measures it in GUI units.
 * Size asks Picture for the image, and Picture draws only when its key changes, choosing a font
 * through FontFileFor and handing the work to RasterText. GetBounds joins Size with Pivot, and
 * GetWorldBounds carries that box through the transform. The key, the picture and the scale it was
 * drawn at belong together and change only in Picture.
 */
#include "engine/gui/text_mesh.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_system.h"

namespace engine {

namespace {
constexpr const char* kDefaultFont = "DejaVuSans-Bold";
constexpr const char* kJapaneseFont = "IPAGothic";
}  // namespace

void TextMesh::Awake() {
    GuiSystem::Of(world()).Register(*this);
}

bool TextMesh::IsVisible() const {
    return rendererEnabled && enabled() && gameObject().activeInHierarchy() &&
           !gameObject().IsDestroyPending();
}

std::string TextMesh::FontFileFor(const std::string& value) {
    GuiSystem& gui = GuiSystem::Of(world());
    std::string file = gui.FontFile(font.empty() ? kDefaultFont : font);
    if (file.empty()) return gui.FontFile(kJapaneseFont);
    std::string err;
    // MissingGlyphs also returns an empty list when the font cannot be opened. That file name is
    // then returned as it is, and RasterText reports the failure later.
    if (!gui.fonts().MissingGlyphs(file, value, &err).empty()) {
        std::string jp = gui.FontFile(kJapaneseFont);
        if (!jp.empty()) return jp;
    }
    return file;
}

const RgbaImage& TextMesh::Picture(float pixelScale) {
    if (pixelScale <= 0) pixelScale = 1;
    int px = std::max(1, int(std::lround(fontSize * pixelScale)));
    // Any outline above zero keeps at least one pixel: width 1 at scale 0.4 would otherwise round
    // to 0 and vanish.
    int outline = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * pixelScale))) : 0;
    // The key holds the rounded pixel sizes, not pixelScale. With fontSize 32, scales 1.0 and 1.01
    // both give 32 px, so the old picture and its mPictureScale stay in use.
    std::string key = fmt::format("{}|{}|{}|{}|{}|{:.3f}|{:.3f}|{:.3f}|{:.3f}|{:.3f}|{:.3f}|{:.3f}", text,
                                  font, px, outline, int(alignment), lineSpacing, color.r, color.g, color.b,
                                  outlineColor.r, outlineColor.g, outlineColor.b);
    if (key == mKey) return mPicture;
    // Stored before anything can fail, so a bad text logs its error once per key and not on each
    // call.
    mKey = key;
    mPictureScale = pixelScale;
    ++mVersion;
    mPicture = RgbaImage();
    // Tests fontSize because px has already been raised to at least 1.
    if (fontSize <= 0) {
        world().log().Errorf("TextMesh '{}': fontSize {} must be above zero", gameObject().name, fontSize);
        return mPicture;
    }
    if (text.empty()) return mPicture;
    TextStyle st;
    st.fontPath = FontFileFor(text);
    if (st.fontPath.empty()) return mPicture;
    st.size = px;
    // Alpha is applied when drawing, so fades need no new picture.
    st.fill = Color(color.r, color.g, color.b, 1);
    st.outline = Color(outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a);
    st.outlineWidth = outline;
    st.alignment = alignment;
    st.lineSpacing = lineSpacing;
    std::string err;
    mPicture = RasterText(GuiSystem::Of(world()).fonts(), text, st, &err);
    if (mPicture.empty()) world().log().Errorf("TextMesh '{}': {}", gameObject().name, err);
    return mPicture;
}

Vector2 TextMesh::Pivot() const {
    // The enum counts row by row from the upper left, three to a row. LowerRight is 8: column 2
    // gives x = 1, row 2 gives y = 0.
    int a = int(anchor);
    float px = (a % 3) * 0.5f;
    float py = 1.0f - (a / 3) * 0.5f;
    return Vector2(px, py);
}

Vector2 TextMesh::Size(float pixelScale) {
    if (pixelScale <= 0) {
        GuiCamera* cam = GuiSystem::Of(world()).MainCamera();
        pixelScale = mPictureScale > 0 ? mPictureScale : cam ? cam->PixelScale() : 1.0f;
    }
    const RgbaImage& p = Picture(pixelScale);
    if (p.empty()) return Vector2(0, 0);
    // Divides by the scale the picture was really drawn at, which can differ slightly from the
    // requested one after a cache hit. 96 px at scale 1.5 is 64 units.
    return Vector2(p.width() / mPictureScale * scale.x, p.height() / mPictureScale * scale.y);
}

GuiBounds TextMesh::GetBounds(float pixelScale) {
    Vector2 size = Size(pixelScale);
    Vector2 pv = Pivot();
    GuiBounds b;
    // Offset from the pivot to the middle of the box: UpperLeft has pivot (0, 1), so a 100 by 40
    // box is centred at (50, -20). The signed size lets a negative scale mirror the offset, while
    // the extent below stays positive.
    b.center = Vector3((0.5f - pv.x) * size.x, (0.5f - pv.y) * size.y, 0);
    b.size = Vector3(std::abs(size.x), std::abs(size.y), 0);
    return b;
}

GuiBounds TextMesh::GetWorldBounds(float pixelScale) {
    GuiBounds local = GetBounds(pixelScale);
    Vector3 s = transform().lossyScale();
    GuiBounds b;
    b.center = transform().TransformPoint(local.center);
    b.size = Vector3(std::abs(local.size.x * s.x), std::abs(local.size.y * s.y), 0);
    return b;
}

void TextMesh::Reflect(TypeInfo<TextMesh>& t) {
    t.Field("text", &TextMesh::text);
    t.Field("font", &TextMesh::font);
    t.Field("fontSize", &TextMesh::fontSize);
    t.Field("color", &TextMesh::color);
    t.Field("outlineColor", &TextMesh::outlineColor);
    t.Field("outlineWidth", &TextMesh::outlineWidth);
    t.Field("anchor", &TextMesh::anchor);
    t.Field("alignment", &TextMesh::alignment);
    t.Field("lineSpacing", &TextMesh::lineSpacing);
    t.Field("scale", &TextMesh::scale);
    t.Field("rendererEnabled", &TextMesh::rendererEnabled);
    t.Field("sortingLayer", &TextMesh::sortingLayer);
    t.Field("orderInLayer", &TextMesh::orderInLayer);
    t.Method("SetText", &TextMesh::SetText);
}

}  // namespace engine

using engine::TextMesh;
ENGINE_REGISTER_COMPONENT(TextMesh);
