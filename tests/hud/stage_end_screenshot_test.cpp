// The screens around a stage drawn by the GL device: the mission card in both languages, a
// production banner, and the result screen with its figures, stars and bonus window. Each element
// is checked on screen where its template puts it. GUI_SCREENSHOT_DUMP=prefix writes the pictures.
#include "support/gui_screenshot.h"

#include "game/hud/in_game_gui_manager.h"
#include "game/hud/production_manager.h"
#include "game/hud/result_gui_manager.h"
#include "game/stage/stage_flow_base.h"

namespace {

const char* kScene = R"({"objects": [
    {"template": "Prefab/System"},
    {"name": "GUICamera", "components": [{"type": "GuiCamera", "clearColor": true, "backgroundColor": [0.1, 0.5, 0.2, 1]}]},
    {"name": "Stage", "components": [{"type": "StageFlowBase"}]},
    {"template": "Prefab/Gui/Hud", "name": "HUD"},
    {"template": "Prefab/Gui/Productions", "name": "Production"},
    {"template": "Prefab/Gui/ResultScreen", "name": "Result"},
    {"template": "Prefab/Gui/IntroductionPage", "name": "Introduction"}
]})";

struct Param {
    bool japanese;
    int w, h;
};

class StageEndScreens : public ::testing::TestWithParam<Param> {
  protected:
    void SetUp() override {
        std::string why;
        if (!shot.Open(GetParam().w, GetParam().h, GetParam().japanese, kScene, why)) GTEST_SKIP() << why;
    }
    std::string Suffix() const { return GetParam().japanese ? "_jp" : "_en"; }
    testsupport::GuiScreenshot shot;
};

TEST_P(StageEndScreens, MissionCardBannerAndResult) {
    auto& w = *shot.world;
    // The mission card of the device's language.
    const char* page = GetParam().japanese ? "Introduction/Jp" : "Introduction/En";
    w.Find("Introduction")->transform().Find(GetParam().japanese ? "Jp" : "En")->gameObject().SetActive(true);
    shot.Shoot(std::string("card") + Suffix());
    shot.ExpectDrawn(page + std::string("/Window"));
    // The words' thin strokes are sampled in English; in Japanese their pictures are checked by name.
    if (!GetParam().japanese)
        for (const char* part : {"/Limit", "/Condition", "/Clear"}) shot.ExpectDrawn(page + std::string(part));
    EXPECT_EQ(shot.SpriteAt(page + std::string("/Limit"))->CurrentSprite(),
              GetParam().japanese ? "01_frame_jp" : "01_frames_en");
    w.Find("Introduction")->SetActive(false);

    // A banner, dropped in at the screen's scale.
    game::ProductionManager::Instance(w)->StartFailedAnimation();
    shot.Steps(1.0f);
    shot.Shoot(std::string("banner") + Suffix());
    shot.ExpectDrawn("Production/Failed");
    EXPECT_EQ(shot.SpriteAt("Production/Failed")->CurrentSprite(), "moji_failed" + Suffix());
    w.Find("Production")->transform().Find("Failed")->gameObject().SetActive(false);

    // The result of a cleared stage: figures, stars, OK.
    auto* stage = game::StageFlowBase::Instance(w);
    stage->SetIsGameClear(true);
    auto* result = game::ResultGUIManager::Instance(w);
    game::ResultInfo info;
    info.classType = game::ClassType::Flat;
    result->Open(info);
    game::InGameGUIManager::Instance(w)->ShowResultMeun();  // as the stage does
    shot.Shoot(std::string("result") + Suffix());
    // The stage's frame sheet has come over to the result screen.
    shot.ExpectDrawn("Result/FramePos/Row/Box0/Face");
    shot.ExpectDrawn("Result/FramePos/Row/Box9/Face");
    for (const char* part : {"Result/Panel", "Result/Title", "Result/Class", "Result/CourseTitle/Caption",
                             "Result/Stars/Star0", "Result/Stars/Star2", "Result/OK",
                             "Result/FrameFigures/Strikes/Caption", "Result/FrameFigures/Spares/Caption"})
        shot.ExpectDrawn(part);
    result->PressedOK();
    shot.Shoot(std::string("result_ok") + Suffix());
    // OK hides itself; with nothing more to show the stage moves on to the stage select.
    engine::Sprite* ok = shot.SpriteAt("Result/OK");
    EXPECT_TRUE(!ok || !ok->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Screens, StageEndScreens,
                         ::testing::Values(Param{false, 540, 960}, Param{true, 540, 960}, Param{false, 1080, 1920}),
                         [](const auto& info) {
                             return std::string(info.param.japanese ? "ja" : "en") + "_" +
                                    std::to_string(info.param.w);
                         });

}  // namespace
