// The menus with the keyboard alone: arrows move a focus between the top window's buttons,
// Enter presses, Escape backs out of the top window only (one owner of the back key).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gui/gui_system.h"
#include "engine/gui/key_navigator.h"
#include "engine/gui/text_mesh.h"
#include "engine/physics/physics_system.h"
#include "game/menus/confirm_exit.h"
#include "game/stage/stage_flow_base.h"
#include "menus_support.h"

namespace menustest {
namespace {

class Keys {
  public:
    explicit Keys(MenuWorld& m) : m(m) {}
    // Down one frame, up the next, then a few frames for what it starts.
    void Press(const std::string& key, int after = 3) {
        m.world->input().BeginFrame();
        m.world->input().Key(key, true);
        m.world->Step(1.0f / 60.0f);
        m.world->input().BeginFrame();
        m.world->input().Key(key, false);
        m.world->Step(1.0f / 60.0f);
        m.Frames(after);
    }
    engine::KeyNavigator& Nav() { return engine::GuiSystem::Of(*m.world).keys(); }
    std::string Focused() {
        auto* b = Nav().Focused();
        return b && Nav().FocusShown() ? b->gameObject().name : std::string();
    }
    // The arrows a person presses, looking at the screen, to bring the focus to `name`.
    void FocusOn(const std::string& name) {
        for (int i = 0; i < 10 && Focused() != name; ++i) {
            auto* from = Nav().Focused();
            engine::Button* to = nullptr;
            for (auto* b : Nav().Candidates())
                if (b->gameObject().name == name) to = b;
            ASSERT_TRUE(to) << name << " is not in the top window";
            if (!from || !Nav().FocusShown()) {
                Press("down");
                continue;
            }
            engine::GuiBounds a, b;
            from->GetHitBounds(a);
            to->GetHitBounds(b);
            const float dx = b.center.x - a.center.x, dy = b.center.y - a.center.y;
            // Up and down first: Left and Right move a slider under the focus.
            if (std::abs(dy) > 20)
                Press(dy > 0 ? "up" : "down");
            else
                Press(dx > 0 ? "right" : "left");
        }
        ASSERT_EQ(Focused(), name);
    }
    MenuWorld& m;
};

TEST(KeyboardMenus, FromTheTitleIntoACourseAndBackWithKeysAlone) {
    MenuWorld m;
    m.Start();
    engine::PhysicsSystem::Install(*m.world);
    ASSERT_TRUE(m.Load("Title", 30));
    m.Gm().SetIsTutorialPlayed(true);
    Keys k(m);
    ASSERT_TRUE(m.Shown("PrivacyPolicy"));
    EXPECT_EQ(k.Focused(), "");  // no focus drawn before a key is pressed
    k.Press("return");           // the lone AGREE is pressed at once
    EXPECT_FALSE(m.Shown("PrivacyPolicy"));
    k.Press("return", 60);  // START, then the fade
    ASSERT_EQ(m.world->activeSceneName(), "StageSelect");
    m.Frames(30);

    // The focus stays on in the next screen: the first button in reading order.
    EXPECT_EQ(k.Focused(), "FlatButton");
    k.FocusOn("OptionButton");
    k.Press("return");
    ASSERT_TRUE(m.Shown("OptionGUI"));
    // Escape backs out of the options only: no quit dialog under it.
    k.Press("escape");
    EXPECT_FALSE(m.Shown("OptionGUI"));
    EXPECT_FALSE(m.Shown("QuitDialog"));

    k.FocusOn("FlatButton");
    k.Press("return");
    ASSERT_TRUE(m.Shown("CourseSelect"));
    k.FocusOn("Window0");
    k.Press("return", 5);
    ASSERT_EQ(m.world->activeSceneName(), "Stage100");
    ASSERT_NE(m.world->FindObjectOfType<game::StageFlowBase>(), nullptr);
    m.Frames(90);

    // The mission card, then the pause menu and a retire, all by keys.
    k.Press("return", 200);
    k.Press("escape");
    ASSERT_TRUE(m.Shown("HUD/PauseGUI"));
    k.FocusOn("Retire");
    k.Press("return");
    k.FocusOn("OK");
    k.Press("return", 90);
    EXPECT_EQ(m.world->activeSceneName(), "StageSelect");
}

struct BackCase {
    const char* name;
    const char* open;    // the button that opens the window, by tap
    const char* window;  // what the back key must close
};

class BackKeyOwner : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKeyOwner, ClosesTheTopWindowOnly) {
    const BackCase& c = GetParam();
    MenuWorld m;
    m.Start();
    ASSERT_TRUE(m.Load("StageSelect", 30));
    Keys k(m);
    m.Tap(c.open);
    m.Frames(2);
    ASSERT_TRUE(m.Shown(c.window)) << c.window;
    k.Press("escape");
    EXPECT_FALSE(m.Shown(c.window));
    EXPECT_FALSE(m.Shown("QuitDialog"));
    // With nothing open the back key asks to quit; again, it takes the question back.
    {
        k.Press("escape");
        EXPECT_TRUE(m.Shown("QuitDialog"));
        k.Press("escape");
        EXPECT_FALSE(m.Shown("QuitDialog"));
    }
    EXPECT_EQ(m.quits, 0);
}

const BackCase kBackCases[] = {
    {"Options", "ClassSelect/OptionButton", "OptionGUI"},
    {"CourseSelect", "ClassSelect/FlatButton", "CourseSelect"},
    {"MoreGames", "ClassSelect/MoreGamesButton", "MoregamesWindow"},
};

INSTANTIATE_TEST_SUITE_P(Screens, BackKeyOwner, ::testing::ValuesIn(kBackCases),
                         [](const ::testing::TestParamInfo<BackCase>& i) { return std::string(i.param.name); });

TEST(KeyboardMenus, TheControlsPageOpensFromTheOptionsAndEscapeClosesOnlyIt) {
    for (bool japanese : {false, true}) {
        MenuWorld m;
        m.Start(japanese);
        ASSERT_TRUE(m.Load("StageSelect", 30));
        Keys k(m);
        m.Tap("ClassSelect/OptionButton");
        k.FocusOn("ControlsButton");
        k.Press("return");
        ASSERT_TRUE(m.Shown("OptionGUI/ControlsGUI"));
        auto* text = m.Obj("OptionGUI/ControlsGUI/Window/Text")->GetComponent<engine::TextMesh>();
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->text.find(japanese ? "操作方法" : "CONTROLS"), std::string::npos) << text->text;
        EXPECT_EQ(m.LogCount("Missing:"), 0);
        k.Press("escape");
        EXPECT_FALSE(m.Shown("OptionGUI/ControlsGUI"));
        EXPECT_TRUE(m.Shown("OptionGUI"));
        // The volume slider moves by Left and Right under the focus.
        k.FocusOn("SEVolume");
        const float before = m.Gm().SEVolume();
        k.Press("left");
        EXPECT_NEAR(m.Gm().SEVolume(), before - 0.1f, 1e-4);
    }
}

}  // namespace
}  // namespace menustest
