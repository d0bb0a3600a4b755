// The volume slider: the touch-to-volume mapping with its clamped ends, the bar and the knob, and
// the two volumes it sets.
#include "game/sound/volume_controller.h"
#include "engine/gui/button.h"
#include "engine/gui/sprite.h"
#include "game/core/game_manager.h"
#include "game/sound/sound_manager.h"
#include "gamecore_support.h"

using namespace game;

namespace {

// The system scene with two sliders: Music with a bar and a knob on the default range, and Effects
// without either on an uneven range from -100 to 300.
struct SliderWorld {
    gctest::Scratch scratch;
    std::unique_ptr<engine::World> w = gctest::MakeWorld(scratch);
    VolumeController* music = nullptr;
    VolumeController* effects = nullptr;
    SliderWorld() {
        EXPECT_TRUE(gctest::LoadSystemScene(*w, R"(
            {"name": "Music", "components": [{"type": "VolumeController", "volumeType": "BGM",
               "barSprite": "Music/Bar", "cursorSprite": "Music/Knob"}],
             "children": [{"name": "Bar", "transform": {"scale": [1, 3, 7]}},
                          {"name": "Knob", "transform": {"position": [0, 5, 2]}}]},
            {"name": "Effects", "components": [{"type": "VolumeController", "volumeType": "SE",
               "minPosX": -100, "maxPosX": 300}]})"));
        // The volumes are set before the first step, because the sliders read them when they
        // start.
        GameManager::Instance(*w)->SetBGMVolume(0.3f);
        GameManager::Instance(*w)->SetSEVolume(0.6f);
        music = w->Find("Music")->GetComponent<VolumeController>();
        effects = w->Find("Effects")->GetComponent<VolumeController>();
        w->Step(1.0f / 60);  // Start shows the saved volumes
    }
    // Looks the object up by path at each call, so no reference is kept between checks.
    engine::Transform& Bar() { return w->Find("Music/Bar")->transform(); }
    engine::Transform& Knob() { return w->Find("Music/Knob")->transform(); }
};

TEST(VolumeSlider, StartsAtTheSavedVolume) {
    SliderWorld s;
    // The bar is 25 units long at full volume, so 0.3 gives 7.5. Its height of 3 is kept, while
    // the depth changes from 7 to 1.
    EXPECT_NEAR(s.Bar().localScale().x, 25 * 0.3f, 1e-5);
    EXPECT_EQ(s.Bar().localScale().y, 3.0f);
    EXPECT_EQ(s.Bar().localScale().z, 1.0f);
    // The knob runs from -200 to 200, so 0.3 puts it at 400 x 0.3 - 200 = -80 and leaves its
    // height alone.
    EXPECT_NEAR(s.Knob().localPosition().x, 400 * 0.3f - 200, 1e-4);
    EXPECT_EQ(s.Knob().localPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(SoundManager::Instance(*s.w)->BGMVolume(), 0.3f);
}

TEST(VolumeSlider, TouchPositionsMapLinearlyBetweenTheEndsAndClampPastThem) {
    SliderWorld s;
    // Touches come in screen pixels from the left edge, while the slider's ends are measured from
    // the centre, here 270.
    const float centre = 540 * 0.5f;  // the screen's width is 540 pixels
    struct Case {
        float touchX, volume;
    } cases[] = {{centre + 250, 1.0f},  {centre - 250, 0.0f}, {centre, 0.5f},
                 {centre + 100, 0.75f}, {centre + 200, 1.0f}, {centre - 200, 0.0f}};
    for (const auto& c : cases) {
        s.music->SetVolumeFromPosition(c.touchX);
        EXPECT_FLOAT_EQ(SoundManager::Instance(*s.w)->BGMVolume(), c.volume) << c.touchX;
        EXPECT_NEAR(s.Bar().localScale().x, 25 * c.volume, 1e-4) << c.touchX;
        EXPECT_NEAR(s.Knob().localPosition().x, 400 * c.volume - 200, 1e-3) << c.touchX;
    }
    // Ends off centre: the left end is still 0 and the right end 1.
    s.effects->SetVolumeFromPosition(centre - 100);
    EXPECT_FLOAT_EQ(SoundManager::Instance(*s.w)->SEVolume(), 0.0f);
    // The range is again 400 wide but starts at -100, so an offset of 100 gives (100 + 100) / 400
    // = 0.5.
    s.effects->SetVolumeFromPosition(centre + 100);
    EXPECT_FLOAT_EQ(SoundManager::Instance(*s.w)->SEVolume(), 0.5f);
}

TEST(VolumeSlider, ItsButtonDrivesItAndASpriteBarShowsTheLevel) {
    SliderWorld s;
    // Added on top of the first scene, so the managers and the saved effect volume of 0.6 are
    // still there. The bar is a Sprite here, so its own scale is stretched and not its transform.
    ASSERT_TRUE(s.w->LoadSceneFromJson(engine::Json::parse(R"({"objects": [
        {"name": "Slider", "components": [{"type": "Button", "hitBoxSize": [400, 40], "autoFire": true},
            {"type": "VolumeController", "volumeType": "SE", "barSprite": "Slider/Bar"}],
         "children": [{"name": "Bar", "components": [{"type": "Sprite", "scale": [1, 2, 3]}]}]}]})"),
                                       "slider", /*additive*/ true));
    s.w->Step(1.0f / 60);
    auto* sprite = s.w->Find("Slider/Bar")->GetComponent<engine::Sprite>();
    EXPECT_NEAR(sprite->scale.x, 25 * 0.6f, 1e-4) << "shows the saved effect volume";
    EXPECT_EQ(sprite->scale.y, 2.0f);
    EXPECT_EQ(sprite->scale.z, 1.0f);
    auto* button = s.w->Find("Slider")->GetComponent<engine::Button>();
    // The input's pointer is moved to match each button call, since the slider takes the touch
    // position from there.
    s.w->input().SetMousePosition({270 + 200, 10});
    button->Press(1, {470, 10}, {200, 0});
    EXPECT_FLOAT_EQ(SoundManager::Instance(*s.w)->SEVolume(), 1.0f);
    s.w->input().SetMousePosition({270 - 100, 10});
    button->Hold({170, 10}, {-100, 0}, true, 0.5f);  // past the auto-fire delay
    // An offset of -100 gives (-100 + 200) / 400 = 0.25, so holding the button keeps following the
    // finger after the first press.
    EXPECT_FLOAT_EQ(SoundManager::Instance(*s.w)->SEVolume(), 0.25f);
    EXPECT_NEAR(sprite->scale.x, 25 * 0.25f, 1e-4);
}

TEST(VolumeSlider, TheButtonSetsTheVolumeFromTheTouchAndTheManagerStoresIt) {
    SliderWorld s;
    s.w->input().SetMousePosition({270 + 100, 10});
    // The message carries no position, only the object, so the volume must come from the pointer
    // set above: offset 100 gives 0.75, stored as 75.
    s.w->SendMessage(*s.w->Find("Music"), "ButtonDownController",
                     engine::Ref<engine::GameObject>(s.w->Find("Music")));
    EXPECT_EQ(GameManager::Instance(*s.w)->Data().systemData.bgmVolume, 75);
    // On the uneven range an offset of -20 gives (-20 + 100) / 400 = 0.2. It is stored as 20 and
    // also reaches the sound manager.
    s.w->input().SetMousePosition({270 - 20, 10});
    s.w->SendMessage(*s.w->Find("Effects"), "ButtonAutoFireController",
                     engine::Ref<engine::GameObject>(s.w->Find("Effects")));
    EXPECT_EQ(GameManager::Instance(*s.w)->Data().systemData.seVolume, 20);
    EXPECT_FLOAT_EQ(SoundManager::Instance(*s.w)->SEVolume(), 0.2f);
    EXPECT_EQ(GameManager::Instance(*s.w)->Data().systemData.bgmVolume, 75) << "each slider sets its own";
}

}  // namespace
