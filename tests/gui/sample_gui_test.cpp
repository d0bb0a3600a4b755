// The GUI sample scene as a player sees it: the panel in English or Japanese, and a press of the
// start button changing the counter label through the button's message binding.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/sprite.h"
#include "engine/gui/text_mesh.h"

using namespace engine;

// The parameter is true for Japanese and false for English.
class SampleGuiScene : public ::testing::TestWithParam<bool> {};

TEST_P(SampleGuiScene, ButtonPressChangesTheLabelInTheDeviceLanguage) {
    bool japanese = GetParam();
    World world;
    world.log().SetCapture(true);
    world.log().SetStderrLevel(LogLevel::None);
    // Set before the scene loads, so the label and the button picture can already be in the right
    // language after the first step.
    world.platform().language = japanese ? SystemLanguage::Japanese : SystemLanguage::English;
    ASSERT_TRUE(world.LoadSceneNow("SampleGui"));
    world.Step(1.0f / 60);
    auto* counter = world.Find("Panel/Counter")->GetComponent<TextMesh>();
    auto* press = world.Find("Panel/PressButton")->GetComponent<Sprite>();
    EXPECT_EQ(counter->text, japanese ? "0回押しました" : "Pressed 0 times");
    EXPECT_EQ(press->CurrentSprite(), japanese ? "botton_start_jp" : "botton_start_en");
    EXPECT_TRUE(press->HasFrame());

    GuiCamera* cam = world.Find("GUICamera")->GetComponent<GuiCamera>();
    // The touch point is taken from the button's own bounds, so the test still hits it if the
    // layout moves.
    Vector2 at = cam->GuiToScreen(press->GetWorldBounds().center);
    // Press and release each get their own input frame and step, because the counter changes on a
    // completed click. Two rounds tell a real count from a label that changes only once.
    for (int i = 0; i < 2; ++i) {
        world.input().BeginFrame();
        world.input().TouchDown(0, at);
        world.Step(1.0f / 60);
        world.input().BeginFrame();
        world.input().TouchUp(0, at);
        world.Step(1.0f / 60);
    }
    EXPECT_EQ(counter->text, japanese ? "2回押しました" : "Pressed 2 times");
    // After two presses the second star is lit and the third is not, and the digit sprite shows
    // the same count as the label.
    EXPECT_EQ(world.Find("Panel/Stars/Star2")->GetComponent<Sprite>()->CurrentSprite(), "frame_star_on");
    EXPECT_EQ(world.Find("Panel/Stars/Star3")->GetComponent<Sprite>()->CurrentSprite(), "frame_star_off");
    EXPECT_EQ(world.Find("Panel/Digit")->GetComponent<Sprite>()->CurrentSprite(), "num_l_2");
    EXPECT_EQ(world.log().ErrorCount(), 0);
}

// The lambda gives the two runs readable names in place of gtest's default numbering.
INSTANTIATE_TEST_SUITE_P(Languages, SampleGuiScene, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });
