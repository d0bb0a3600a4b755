// Resolution scaling: AppInfo's factors on phone and desktop screens, the scalers on real scene
// objects, nested elements scaled once, re-scaling, and a broken base resolution.
#include <cmath>

#include "engine/core/transform.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_rect.h"
#include "engine/gui/sprite.h"
#include "engine/render/particle_system.h"
#include "game/ui/app_info.h"
#include "game/ui/auto_scale_canvas_gui.h"
#include "game/ui/auto_scale_position.h"
#include "game/ui/auto_scale_sprite.h"
#include "game/ui/switch_platform.h"
#include "game/ui/utility.h"
#include "game/sound/volume_controller.h"
#include "ui_support.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace {

const char* kSpriteAt100x50 = R"({"name": "Panel", "transform": {"position": [100, 50, 0]},
    "components": [{"type": "Sprite", "spriteName": "frame_star_on"}, {"type": "AutoScaleSprite"}]})";

struct ScreenCase {
    int w, h;
    float baseW, baseH;
};

}  // namespace

// sx = screen / base per axis; a sprite at (100, 50) moves by (sx, sy) and grows by min.
TEST(ResolutionScaling, FactorsAndASpriteOnCommonScreens) {
    const ScreenCase cases[] = {
        {1080, 1920, 640, 960},   // the worked example: 1.6875 x 2
        {1080, 1920, 640, 1136},  // our base on a full-HD phone
        {750, 1334, 640, 1136},   // a small phone
        {1440, 2560, 640, 1136},  // a large phone
        {540, 960, 640, 1136},    // the desktop window
        {1536, 2048, 640, 1136},  // a tablet (wider than the base)
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " on base " + std::to_string(int(c.baseH)));
        uitest::UiWorld u(c.w, c.h);
        u.scratch.Write("AppInfo.json", "{\"BaseResolution\": [" + std::to_string(c.baseW) + ", " +
                                            std::to_string(c.baseH) + "]}");
        ASSERT_TRUE(u.Load(kSpriteAt100x50));
        AppInfo* info = AppInfo::Instance(*u.w);
        ASSERT_NE(info, nullptr);
        const float sx = float(c.w) / c.baseW, sy = float(c.h) / c.baseH;
        EXPECT_FLOAT_EQ(info->ResolutionScale().x, sx);
        EXPECT_FLOAT_EQ(info->ResolutionScale().y, sy);
        EXPECT_FLOAT_EQ(info->ResolutionScaleMin(), std::min(sx, sy));
        EXPECT_FLOAT_EQ(info->ResolutionScaleMax(), std::max(sx, sy));
        EXPECT_EQ(info->NativeResolution(), Vector2(float(c.w), float(c.h)));
        EXPECT_EQ(info->BaseResolution(), Vector2(c.baseW, c.baseH));

        auto& panel = u.Obj("Panel");
        EXPECT_NEAR(panel.transform().position().x, 100 * sx, 1e-3);
        EXPECT_NEAR(panel.transform().position().y, 50 * sy, 1e-3);
        auto& sprite = u.Get<engine::Sprite>("Panel");
        EXPECT_FLOAT_EQ(sprite.scale.x, std::min(sx, sy));
        EXPECT_FLOAT_EQ(sprite.scale.y, std::min(sx, sy));
        EXPECT_FLOAT_EQ(sprite.scale.z, 1);
        EXPECT_EQ(u.Get<AutoScaleSprite>("Panel").Scale(), Vector2(sx, sy));
    }
}

// The worked example to the figure: (100, 50) becomes (168.75, 100) with scale 1.6875.
TEST(ResolutionScaling, WorkedExampleExactly) {
    uitest::UiWorld u(1080, 1920);
    u.scratch.Write("AppInfo.json", R"({"BaseResolution": [640, 960]})");
    ASSERT_TRUE(u.Load(kSpriteAt100x50));
    EXPECT_EQ(u.Obj("Panel").transform().position(), Vector3(168.75f, 100, 0));
    EXPECT_EQ(u.Get<engine::Sprite>("Panel").scale, Vector3(1.6875f, 1.6875f, 1));
    EXPECT_EQ(Utility::GetResolutionScale(*u.w), Vector2(1080.0f / 640, 1920.0f / 1136))
        << "the camera's own scale is over its native resolution (the project's 640 x 1136)";
}

// Under FitNative the camera already fits the base to the window: the factors stay near 1, so a
// scaled layout is not stretched twice.
TEST(ResolutionScaling, AFittedCameraKeepsFactorsNearOne) {
    uitest::UiWorld u(1080, 1920);
    ASSERT_TRUE(u.Load(kSpriteAt100x50, "FitNative"));
    AppInfo* info = AppInfo::Instance(*u.w);
    EXPECT_FLOAT_EQ(info->ResolutionScale().x, 1.0f);
    EXPECT_NEAR(info->ResolutionScale().y, (1920.0f / 1.6875f) / 1136.0f, 1e-5);
    EXPECT_FLOAT_EQ(u.Get<engine::Sprite>("Panel").scale.x, 1.0f);
}

// A child with a scaler is scaled once, by its ancestor, by min on both axes; a child without
// one stops its branch; Scaling(false) again is a no-op and ReScaling applies the factors again.
TEST(ResolutionScaling, NestedElementsScaleOnceAndReScalingScalesAgain) {
    uitest::UiWorld u(1080, 1920);
    u.scratch.Write("AppInfo.json", R"({"BaseResolution": [640, 960]})");
    ASSERT_TRUE(u.Load(R"({"name": "Window", "transform": {"position": [10, 20, 0]},
        "components": [{"type": "AutoScaleSprite"}],
        "children": [
          {"name": "Icon", "transform": {"position": [40, -30, 1]},
           "components": [{"type": "Sprite", "spriteName": "frame_star_on"}, {"type": "AutoScaleSprite"}],
           "children": [{"name": "Badge", "transform": {"position": [4, 4, 0]},
             "components": [{"type": "Sprite", "spriteName": "frame_star_on"}, {"type": "AutoScaleSprite"}]}]},
          {"name": "Plain", "transform": {"position": [5, 5, 0]},
           "children": [{"name": "Hidden", "transform": {"position": [8, 8, 0]},
             "components": [{"type": "Sprite", "spriteName": "frame_star_on"}, {"type": "AutoScaleSprite"}]}]}
        ]},
        {"name": "Marker", "transform": {"position": [3, 3, 0]}, "components": [{"type": "AutoScalePosition"}]})"));
    const float m = 1.6875f;
    EXPECT_EQ(u.Obj("Window").transform().position(), Vector3(16.875f, 40, 0));
    EXPECT_EQ(u.Obj("Icon").transform().localPosition(), Vector3(40 * m, -30 * m, 1));
    EXPECT_FLOAT_EQ(u.Get<engine::Sprite>("Icon").scale.x, m) << "once, not once per scaler";
    EXPECT_EQ(u.Get<AutoScaleSprite>("Icon").Scale(), Vector2(m, m));
    EXPECT_EQ(u.Obj("Badge").transform().localPosition(), Vector3(4 * m, 4 * m, 0));
    EXPECT_FLOAT_EQ(u.Get<engine::Sprite>("Badge").scale.x, m);
    EXPECT_EQ(u.Obj("Hidden").transform().localPosition(), Vector3(8, 8, 0)) << "behind a child without a scaler";
    EXPECT_FLOAT_EQ(u.Get<engine::Sprite>("Hidden").scale.x, 1);

    auto& window = u.Get<AutoScaleSprite>("Window");
    window.Scaling(false);
    u.Get<AutoScaleSprite>("Icon").Scaling(false);
    EXPECT_EQ(u.Obj("Window").transform().position(), Vector3(16.875f, 40, 0));
    EXPECT_FLOAT_EQ(u.Get<engine::Sprite>("Icon").scale.x, m);
    window.ReScaling();
    EXPECT_EQ(u.Obj("Window").transform().position(), Vector3(16.875f * m, 80, 0));
    EXPECT_FLOAT_EQ(u.Get<engine::Sprite>("Icon").scale.x, m * m);

    auto& pos = u.Get<AutoScalePosition>("Marker");
    EXPECT_EQ(u.Obj("Marker").transform().position(), Vector3(1.6875f * 3, 2 * 3, 0));
    pos.Scaling(false);
    EXPECT_EQ(u.Obj("Marker").transform().position(), Vector3(1.6875f * 3, 2 * 3, 0));
}

// A base resolution of 0 or below is refused with an error naming the field, and the base
// 640 x 1136 is used instead of dividing by zero.
TEST(ResolutionScaling, ABrokenBaseResolutionFallsBack) {
    for (const char* base : {"[0, 1136]", "[640, -1]", "[0, 0]"}) {
        SCOPED_TRACE(base);
        uitest::UiWorld u(1080, 1920);
        u.scratch.Write("AppInfo.json", std::string("{\"BaseResolution\": ") + base + "}");
        ASSERT_TRUE(u.Load(""));
        AppInfo* info = AppInfo::Instance(*u.w);
        EXPECT_EQ(info->BaseResolution(), Vector2(640, 1136));
        EXPECT_FLOAT_EQ(info->ResolutionScale().x, 1080.0f / 640);
        EXPECT_TRUE(std::isfinite(info->ResolutionScaleMax()));
        EXPECT_EQ(u.Count("AppInfo.json: field 'BaseResolution'"), 1) << u.Log();
    }
}

// One AppInfo per run: the copy a second scene brings destroys itself and the factors stay.
TEST(ResolutionScaling, AppInfoSurvivesAndALaterCopyGoes) {
    uitest::UiWorld u(1080, 1920);
    ASSERT_TRUE(u.Load(""));
    AppInfo* first = AppInfo::Instance(*u.w);
    u.w->Step(uitest::kDt);
    u.w->platform().screenWidth = 540;  // a later screen change does not move the factors
    ASSERT_TRUE(u.Load(""));
    u.w->Step(uitest::kDt);
    EXPECT_EQ(AppInfo::Instance(*u.w), first);
    EXPECT_EQ(u.w->FindObjectsOfType<AppInfo>().size(), 1u);
    EXPECT_FLOAT_EQ(first->ResolutionScale().x, 1080.0f / 640);
}

// Canvas elements: UseMin around the centre keeps z x 1.125 and scales z by 1.125; Left keeps
// the left edge where the layout put it.
TEST(ResolutionScaling, CanvasElementModes) {
    uitest::UiWorld u(1080, 1920);
    ASSERT_TRUE(u.Load(R"({"name": "Centre", "transform": {"position": [100, 50, 2]},
          "components": [{"type": "GuiRect", "size": [200, 40]},
                         {"type": "AutoScaleCanvasGui", "scalingMode": "UseMin", "scalingCenter": "Center"}]},
        {"name": "Left", "transform": {"position": [100, 50, 2]},
          "components": [{"type": "GuiRect", "size": [200, 40]},
                         {"type": "AutoScaleCanvasGui", "scalingMode": "UseMin", "scalingCenter": "Left"}]},
        {"name": "Both", "components": [{"type": "GuiRect", "size": [200, 40]},
                         {"type": "AutoScaleCanvasScrollGui", "scalingMode": "UseBoth"}]})"));
    const Vector2 r = Utility::GetResolutionScale(*u.w);
    const float lo = std::min(r.x, r.y);
    auto& c = u.Obj("Centre").transform();
    EXPECT_NEAR(c.localPosition().x, 100 * r.x, 1e-3);
    EXPECT_NEAR(c.localPosition().y, 50 * r.y, 1e-3);
    EXPECT_FLOAT_EQ(c.localPosition().z, 2 * 1.125f);
    EXPECT_EQ(c.localScale(), Vector3(lo, lo, 1.125f));
    auto& l = u.Obj("Left").transform();
    EXPECT_NEAR(l.localPosition().x, 100 * r.x + 100 * lo - r.x * 100, 1e-3);
    EXPECT_NEAR(u.Get<engine::GuiRect>("Both").size.x, 200 * r.x, 1e-3);
    EXPECT_NEAR(u.Get<engine::GuiRect>("Both").size.y, 40 * r.y, 1e-3);
}

// The screens that were laid out at scale 1 until now take the real factors: the volume slider
// by the smaller one, the GUI camera's lift by the vertical one.
TEST(ResolutionScaling, TheVolumeSliderAndTheCameraLiftFollowTheScreen) {
    uitest::UiWorld u(1080, 1920);
    ASSERT_TRUE(u.Load(R"({"name": "Music", "components": [{"type": "VolumeController"}]},
        {"name": "Lift", "transform": {"position": [0, 0, -10]}, "components": [{"type": "GUICamera", "upCamera": 50}]})"));
    u.w->Step(uitest::kDt);
    const float lo = 1080.0f / 640, sy = 1920.0f / 1136;
    auto& music = u.Get<VolumeController>("Music");
    EXPECT_FLOAT_EQ(music.MinPosX(), -200 * lo);
    EXPECT_FLOAT_EQ(music.MaxBarScale(), 25 * lo);
    EXPECT_EQ(u.Obj("Lift").transform().position(), Vector3(0, 50 * sy, -10));
}

// The other scalers on one 1080 x 1920 screen: a camera-scaled sprite tree, a 3D model in a menu,
// a particle effect, a scroll list's width and the platform switch.
TEST(ResolutionScaling, TheOtherScalers) {
    for (auto kind : {engine::PlatformKind::Android, engine::PlatformKind::IOS}) {
        const bool ios = kind == engine::PlatformKind::IOS;
        SCOPED_TRACE(ios ? "ios" : "android");
        uitest::UiWorld u(1080, 1920);
        u.w->platform().kind = kind;
        ASSERT_TRUE(u.Load(R"(
            {"name": "XY", "transform": {"position": [100, 100, 0]},
             "components": [{"type": "Sprite", "spriteName": "frame_star_on"}, {"type": "AutoScaleSpriteXY"}],
             "children": [{"name": "Group", "transform": {"position": [10, 0, 0]},
               "children": [{"name": "Deep", "transform": {"position": [20, 20, 0]},
                 "components": [{"type": "Sprite", "spriteName": "frame_star_on"}, {"type": "AutoScaleSpriteXY"}]}]}]},
            {"name": "Model", "transform": {"position": [100, 100, 7], "scale": [2, 2, 2]},
             "components": [{"type": "AutoScale3DGUI", "scalingMode": "UseMax", "positioningMode": "UseMin"}]},
            {"name": "Sparks", "components": [{"type": "ParticleSystem", "startSpeed": 4, "startSize": 0.5},
                                              {"type": "AutoScaleParticle"}]},
            {"name": "List", "components": [{"type": "GuiRect", "size": [600, 900]}, {"type": "ScrollVerticalAutoScaleWidth"}]},
            {"name": "Switch", "components": [{"type": "SwitchPlatform", "iPhoneObj": "Apple", "androidObj": "Droid"}]},
            {"name": "Apple"}, {"name": "Droid"})"));
        u.w->Step(uitest::kDt);
        const Vector2 r = Utility::GetResolutionScale(*u.w);
        const float lo = std::min(r.x, r.y);
        AppInfo* info = AppInfo::Instance(*u.w);
        const float alo = info->ResolutionScaleMin(), ahi = info->ResolutionScaleMax();

        EXPECT_NEAR(u.Obj("XY").transform().position().x, 100 * r.x, 1e-3);
        EXPECT_NEAR(u.Obj("XY").transform().position().y, 100 * r.y, 1e-3);
        EXPECT_FLOAT_EQ(u.Get<engine::Sprite>("XY").scale.x, lo);
        EXPECT_NEAR(u.Obj("XY/Group/Deep").transform().localPosition().x, 20 * lo, 1e-3) << "a descendant below a plain object";
        EXPECT_FLOAT_EQ(u.Get<engine::Sprite>("XY/Group/Deep").scale.x, lo) << "scaled once";

        EXPECT_NEAR(u.Obj("Model").transform().position().x, 100 * alo, 1e-3);
        EXPECT_NEAR(u.Obj("Model").transform().position().y, 100 * alo, 1e-3);
        EXPECT_FLOAT_EQ(u.Obj("Model").transform().position().z, 7);
        EXPECT_NEAR(u.Obj("Model").transform().localScale().z, 2 * ahi, 1e-4);

        EXPECT_FLOAT_EQ(u.Get<engine::ParticleSystem>("Sparks").startSpeed, 4 * alo);
        EXPECT_FLOAT_EQ(u.Get<engine::ParticleSystem>("Sparks").startSize, 0.5f * alo);
        EXPECT_NEAR(u.Get<engine::GuiRect>("List").size.x, 600 * r.x, 1e-2);
        EXPECT_NEAR(u.Get<engine::GuiRect>("List").size.y, 900 * r.y, 1e-2);

        auto& sw = u.Get<SwitchPlatform>("Switch");
        ASSERT_TRUE(sw.iPhoneObj && sw.androidObj);
        EXPECT_EQ(sw.iPhoneObj->activeSelf(), ios);
        EXPECT_EQ(sw.androidObj->activeSelf(), !ios);
    }
}
