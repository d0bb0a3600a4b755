// Three tutorial windows of the practice stage drawn by the GL device (Xvfb under ./test, else
// SDL's offscreen driver), in English and Japanese: the welcome with the skip button, the walking
// lesson with its finger cursor, and the closing window without the skip button. Each window's
// panel, pointer and text in the device's language are where the layout puts them.
// GUI_SCREENSHOT_DUMP=prefix writes the pictures.
#include "engine/gui/text_mesh.h"
#include "game/tutorial/tutorial_gui_manager.h"
#include "support/gui_screenshot.h"

namespace {

struct Param {
    bool japanese;
    int w, h;
};

// The practice stage as the game ships it; only the GUI is drawn here, so its camera clears.
std::string SceneText() {
    engine::World w;
    auto json = w.assets().LoadJson("Scenes/Stage000");
    if (!json) return {};
    engine::Json scene = *json;
    for (auto& obj : scene["objects"])
        if (obj.value("name", "") == "GUICamera") {
            obj["components"][0]["clearColor"] = true;
            obj["components"][0]["backgroundColor"] = {0.1, 0.4, 0.6, 1};
        }
    return scene.dump();
}

class TutorialScreenshot : public ::testing::TestWithParam<Param> {
  protected:
    void SetUp() override {
        std::string why;
        const std::string scene = SceneText();
        ASSERT_FALSE(scene.empty());
        if (!shot.Open(GetParam().w, GetParam().h, GetParam().japanese, scene, why)) GTEST_SKIP() << why;
        seq = game::TutorialGUIManager::Instance(*shot.world);
        ASSERT_TRUE(seq);
    }
    std::string Shot(const char* name) const { return std::string(name) + (GetParam().japanese ? "_jp" : "_en"); }
    std::string TextOf(const std::string& path) {
        auto* go = shot.world->Find(path);
        auto* text = go ? go->GetComponent<engine::TextMesh>() : nullptr;
        return text ? text->GetText() : std::string();
    }
    void GoTo(int window) {
        while (seq->WindowCount() < window) seq->TouchToNext();
        shot.Steps(0.5f);
    }
    testsupport::GuiScreenshot shot;
    game::TutorialGUIManager* seq = nullptr;
};

TEST_P(TutorialScreenshot, WelcomeWalkingAndClosingWindows) {
    const bool jp = GetParam().japanese;
    shot.Steps(0.5f);
    shot.Shoot(Shot("tutorial_welcome"));
    shot.ExpectDrawn("GameGUI/Win00/Window");
    shot.ExpectDrawn("GameGUI/SkipButton");
    EXPECT_EQ(shot.SpriteAt("GameGUI/SkipButton")->CurrentSprite(), jp ? "botton_skip_jp" : "botton_skip_en");
    EXPECT_NE(TextOf("GameGUI/Win00/Window/Text").find(jp ? "ようこそ" : "Welcome"), std::string::npos);

    GoTo(2);
    shot.Shoot(Shot("tutorial_walk"));
    shot.ExpectDrawn("GameGUI/Win02/Window");
    shot.ExpectDrawn("GameGUI/Win02/Cursor");
    shot.ExpectDrawn("GameGUI/Win02/Window/NextIcon");
    EXPECT_NE(TextOf("GameGUI/Win02/Window/Text").find(jp ? "歩きます" : "walk"), std::string::npos);

    // The explanation windows hold the screen (no pause menu opens under them); the practice does not.
    EXPECT_TRUE(seq->HoldsScreen());
    GoTo(17);
    EXPECT_FALSE(seq->HoldsScreen());

    GoTo(18);
    shot.Steps(1.5f);  // the completed banner has popped
    shot.Shoot(Shot("tutorial_end"));
    shot.ExpectDrawn("GameGUI/Win18/Window");
    EXPECT_EQ(shot.world->Find("GameGUI/SkipButton"), nullptr) << "no skipping at the end";
    EXPECT_NE(TextOf("GameGUI/Win18/Window/Text").find(jp ? "完了" : "complete"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Languages, TutorialScreenshot,
                         ::testing::Values(Param{false, 540, 960}, Param{true, 540, 960}, Param{false, 1080, 1920}),
                         [](const auto& info) {
                             return std::string(info.param.japanese ? "Japanese" : "English") +
                                    std::to_string(info.param.w);
                         });

}  // namespace
