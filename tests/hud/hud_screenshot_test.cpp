// The stage HUD drawn by the GL device (Xvfb under ./test, else SDL's offscreen driver): the
// aiming screen, a strike banner, the pause menu and the ball select menu with its first-time
// explanation, in English and Japanese, each element drawn where the template puts it and not
// covered. GUI_SCREENSHOT_DUMP=prefix writes the pictures.
#include "support/gui_screenshot.h"

#include "game/hud/in_game_gui_manager.h"

namespace {

using namespace engine;

const char* kScene = R"({"objects": [
    {"template": "Prefab/System"},
    {"name": "GUICamera", "components": [{"type": "GuiCamera", "clearColor": true, "backgroundColor": [0.1, 0.5, 0.2, 1]}]},
    {"name": "Stage", "components": [{"type": "StageFlowBase"}]},
    {"template": "Prefab/Gui/Hud", "name": "HUD"}
]})";

struct Param {
    bool japanese;
    int w, h;
};

class HudScreenshot : public ::testing::TestWithParam<Param> {
  protected:
    void SetUp() override {
        std::string why;
        if (!shot.Open(GetParam().w, GetParam().h, GetParam().japanese, kScene, why)) GTEST_SKIP() << why;
        hud = game::InGameGUIManager::Instance(*shot.world);
        ASSERT_TRUE(hud);
    }
    std::string Shot(const char* name) const {
        return std::string(name) + (GetParam().japanese ? "_jp" : "_en");
    }
    testsupport::GuiScreenshot shot;
    game::InGameGUIManager* hud = nullptr;
};

TEST_P(HudScreenshot, AimingScreenStrikeBannerPauseAndBallMenus) {
    hud->ShowMainGUI();
    shot.Shoot(Shot("aiming"));
    for (const char* p : {"HUD/MainGUI/PauseButton", "HUD/MainGUI/BallButton", "HUD/MainGUI/PinZoomButton",
                          "HUD/FrameGUI/Row/Box0/Face", "HUD/FrameGUI/Row/Box4/Face",
                          "HUD/FrameGUI/ClearInfo/ScoreMozi", "HUD/MainGUI/SubInfoGUI/CoinInfo/Icon"})
        shot.ExpectDrawn(p);

    hud->ShowChaseBallGUI();
    hud->ShowChaseBallResultGUI(game::ResultType::Strike);
    shot.Steps(0.7f);  // the banner has dropped into its place
    shot.Shoot(Shot("strike"));
    shot.ExpectDrawn("HUD/ChaseBallGUI/Strike/Banner");

    hud->ShowPauseMenu();
    shot.Shoot(Shot("pause"));
    for (const char* p : {"HUD/PauseGUI/Title", "HUD/PauseGUI/Buttons/Back", "HUD/PauseGUI/Buttons/Retry",
                          "HUD/PauseGUI/Buttons/Retire", "HUD/PauseGUI/CoinPos/CoinInfo/Icon"})
        shot.ExpectDrawn(p);
    // Language variants follow the device.
    EXPECT_EQ(shot.SpriteAt("HUD/PauseGUI/Title")->CurrentSprite(),
              std::string("moji_pause") + (GetParam().japanese ? "_jp" : "_en"));
    hud->ClosePauseMenu();

    // The first opening explains the menu; read to its end, the menu itself shows.
    hud->ShowBallSelectMenu();
    shot.Shoot(Shot("ballhelp"));
    shot.ExpectDrawn("HUD/BallSelectGUI/Menu/TutorialWindow/Base");
    shot.ExpectDrawn("HUD/BallSelectGUI/Menu/TutorialWindow/Next");
    GameObject& menu = shot.world->Find("HUD")->transform().Find("BallSelectGUI/Menu")->gameObject();
    for (int page = 0; page < 3; ++page) shot.world->SendMessage(menu, "TouchTutorialNext");  // its Next button
    shot.Shoot(Shot("balls"));
    // No ball holder in this scene: the power and aim slots read as worn out (under their
    // overlay, with the repair buttons off).
    for (const char* p : {"HUD/BallSelectGUI/Menu/Title", "HUD/BallSelectGUI/Menu/Icon0/Face",
                          "HUD/BallSelectGUI/Menu/RepairOff1", "HUD/BallSelectGUI/Menu/RepairOff2",
                          "HUD/BallSelectGUI/Menu/Back", "HUD/BallSelectGUI/Menu/CoinPos/CoinInfo/Icon"})
        shot.ExpectDrawn(p);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudScreenshot,
                         ::testing::Values(Param{false, 540, 960}, Param{true, 540, 960}, Param{false, 1080, 1920}),
                         [](const auto& info) {
                             return std::string(info.param.japanese ? "ja_" : "en_") + std::to_string(info.param.w);
                         });

}  // namespace
