// The stage's banners through real frames: each end that moves the stage on leads to the result
// screen, a banner started twice is scaled once, the retry banner holds the game, and a banner the
// scene forgot still lets a lost stage end.
#include "stage_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/sprite.h"
#include "game/ui/app_info.h"
#include "game/ui/auto_scale_sprite.h"

namespace stage_test {
namespace {

// A banner laid out for the base screen, dropping from above to (0, 150) and reporting its end.
FallBouncingAnimation* Banner(StageWorld& s, const char* name, const char* endMethod) {
    auto& go = s.world().CreateGameObject(name);
    go.transform().SetPosition({0, 800, 0});
    go.AddComponent<engine::Sprite>()->SetSprite("moji_failed_en");
    go.AddComponent<AutoScaleSprite>();
    go.SetActive(false);
    auto* fall = go.AddComponent<FallBouncingAnimation>();
    fall->targetPositions = {{0, 150}};
    fall->moveTimes = {0.4f};
    fall->targetObject = &s.production()->gameObject();
    fall->methodName = endMethod;
    return fall;
}

// A screen twice the base resolution, so the banners' moves are doubled.
void TwiceTheBaseScreen(StageWorld& s) {
    engine::World& w = s.world();
    w.platform().screenWidth = 1280;
    w.platform().screenHeight = 2272;
    auto& cam = w.CreateGameObject("GUICamera");
    cam.AddComponent<engine::GuiCamera>()->scaleMode = engine::GuiScaleMode::PixelPerfect;
    w.CreateGameObject("AppInfo").AddComponent<AppInfo>();
}

TEST(Productions, EveryEndThatMovesTheStageOnReachesTheResultScreen) {
    struct Case {
        const char* name;
        void (ProductionManager::*start)();
        const char* end;
        engine::Ref<FallBouncingAnimation> ProductionManager::*field;
    };
    const Case cases[] = {
        {"out of bounds", &ProductionManager::StartOBAnimation, "EndOBAnimation", &ProductionManager::OBAnimation},
        {"time over", &ProductionManager::StartTimeOverAnimation, "EndTimeOverAnimation",
         &ProductionManager::timeOverAnimation},
        {"mission failed", &ProductionManager::StartMissionFailfdAnimation, "EndMissionFailfdAnimation",
         &ProductionManager::MissionFaildAnimation}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageWorld s({});
        s.production()->*c.field = Banner(s, "Banner", c.end);
        s.Frames(1);
        (s.production()->*c.start)();
        EXPECT_TRUE((s.production()->*c.field)->gameObject().activeSelf());
        s.Seconds(0.5f);  // the drop
        EXPECT_TRUE(s.world().log().Contains("GameOver"));
        EXPECT_NEAR((s.production()->*c.field)->transform().position().y, 150, 0.5f);
        s.Seconds(2.7f);  // three seconds after the drop ended
        EXPECT_FALSE(s.result()->IsOpen());
        s.Seconds(0.3f);
        EXPECT_TRUE(s.result()->IsOpen());
    }
}

TEST(Productions, ALostStageReachesTheResultOnItsOwnBanner) {
    StageRecord r;
    r.frameLimit = 1;
    r.clearScore = 100;
    StageWorld s(r);
    s.production()->MissionFaildAnimation = Banner(s, "MissionFaild", "EndMissionFailfdAnimation");
    s.Frames(1);
    s.Ball(4);
    s.Ball(3);
    ASSERT_TRUE(s.stage().IsGameOver());
    s.Seconds(3.6f);  // the banner's drop, then the three seconds before the result
    EXPECT_TRUE(s.result()->IsOpen());
}

TEST(Productions, AFallBannerStartedTwiceIsScaledOnce) {
    StageWorld s({});
    TwiceTheBaseScreen(s);
    auto* banner = Banner(s, "Failed", "");
    s.production()->FailedAnimation = banner;
    s.Frames(1);
    auto* sprite = banner->gameObject().GetComponent<engine::Sprite>();
    s.production()->StartFailedAnimation();
    s.Seconds(0.5f);
    EXPECT_NEAR(banner->transform().position().y, 150 * 2.0f, 1.0f);
    const float spriteScale = sprite->scale.x;
    EXPECT_NEAR(spriteScale, 2.0f, 0.01f);
    s.production()->StartFailedAnimation();
    s.Seconds(0.5f);
    EXPECT_NEAR(banner->transform().position().y, 150 * 2.0f, 1.0f);
    EXPECT_EQ(sprite->scale.x, spriteScale);
}

TEST(Productions, TheRetryBannerHoldsTheGameWhileItPlays) {
    StageWorld s({});
    s.production()->retryAnimation = Banner(s, "Retry", "EndRetryAnimation");
    s.Frames(1);
    s.production()->StartRetryAnimation();
    EXPECT_TRUE(s.gm().IsPause());
    EXPECT_EQ(s.world().time().timeScale, 1.0f);  // the banner itself moves on
    s.Seconds(0.5f);
    EXPECT_FALSE(s.gm().IsPause());
    EXPECT_FALSE(s.production()->retryAnimation->gameObject().activeSelf());
}

TEST(ProductionsBadInput, AStageEndingBannerMissingFromTheSceneEndsTheStageAtOnce) {
    StageWorld s({});
    s.production()->MissionFaildAnimation = {};
    s.Frames(1);
    s.production()->StartMissionFailfdAnimation();
    EXPECT_TRUE(s.world().log().ContainsPart("production: no mission-failed banner in the scene"));
    EXPECT_TRUE(s.world().log().Contains("GameOver"));
    s.Seconds(3.1f);
    EXPECT_TRUE(s.result()->IsOpen());
}

}  // namespace
}  // namespace stage_test
