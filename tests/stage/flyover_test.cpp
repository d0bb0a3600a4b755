// The course fly-over at the start of a stage: the shot loop through the screen fade, the drift,
// dismissal at any moment, and the cross-fading variant.
#include "stage_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/cameras/introduction_camera.h"
#include "game/cameras/introduction_camera_tes.h"
#include "game/ui/fade.h"
#include "game/ui/render_texture_fade.h"

namespace stage_test {
namespace {

// Takes the place of the ready/go display and notes each start in the stage log, so the tests can
// count that the fly-over hands on exactly once.
class RecGameStart : public GameStartGUIPort {
  public:
    static void Reflect(engine::TypeInfo<RecGameStart>&) {}
    void ReadyStart() override { Record(world(), "GameStart.ReadyStart"); }
};
ENGINE_REGISTER_COMPONENT(RecGameStart);

// The stage with a ready/go to start, a lens on the player camera and the fly-over's shots.
template <class Controller>
Controller* FlyOver(StageWorld& s, int shots, float changeTime = 4.0f, bool start = true) {
    engine::World& w = s.world();
    auto* hud = InGameGUIManager::Instance(w);
    hud->gameStartGUI = &w.CreateGameObject("gameStartGUI", &hud->transform());
    hud->gameStartGUI->AddComponent<RecGameStart>();
    s.playerCamera()->gameObject().AddComponent<engine::Camera>();
    auto& rig = w.CreateGameObject("IntroductionCamera");
    // The rig stays inactive while it is filled, so the controller does not start with an empty
    // shot list. Callers that pass start = false can set more fields before switching it on
    // themselves.
    rig.SetActive(false);
    auto* c = rig.AddComponent<Controller>();
    for (int i = 0; i < shots; ++i) {
        auto& cam = w.CreateGameObject("Shot" + std::to_string(i), &rig.transform());
        cam.AddComponent<engine::Camera>();
        cam.transform().SetLocalPosition({0, float(i), 0});
        IntroductionShot shot;
        shot.camera = &cam;
        shot.changeTime = changeTime;
        // One unit per second along x from a start at 0, so a shot's x reads as the seconds since
        // it was last chosen.
        shot.moveSpeed = {1, 0, 0};
        c->cameraDataArray.push_back(shot);
    }
    if (start) rig.SetActive(true);
    return c;
}

// Gives the index of the one active shot, -1 for none and -2 for several. Once at -2 the result
// stays there, however many more shots are active.
int ShownShot(const std::vector<IntroductionShot>& shots) {
    int shown = -1;
    for (int i = 0; i < int(shots.size()); ++i)
        if (shots[size_t(i)].camera->activeSelf()) shown = shown == -1 ? i : -2;  // -2: more than one
    return shown;
}

// Needs the lens that FlyOver puts on the player camera; the component is used without a null
// check.
bool PlayerLensOn(StageWorld& s) {
    return s.playerCamera()->gameObject().GetComponent<engine::Camera>()->enabled();
}

TEST(FlyOver, ThreeShotsLoopEachForItsTimePlusTheFadeAndDriftFromTheirStart) {
    StageWorld s({});
    auto* fly = FlyOver<IntroductionCamera>(s, 3);
    // (time the shot came on screen, shot, its x when it came)
    struct Change {
        float time;
        int shot;
        float x;
    };
    std::vector<Change> changes;
    int shown = -1;
    bool lensOffWhileShown = true;
    // Nineteen seconds take in the change at 17 and stop before the next one at 23. Shot 1 was
    // chosen at 4 seconds, when the first fade-out began, so it has drifted for 15 by the end.
    for (int i = 0; i < int(19.0f / StageWorld::kDt); ++i) {
        s.Frames(1);
        const int now = ShownShot(fly->cameraDataArray);
        ASSERT_GE(now, 0) << "exactly one shot shows, frame " << i;
        lensOffWhileShown &= !PlayerLensOn(s);
        if (now != shown) {
            // The frame has already run, hence i + 1. The x is read on the frame the shot appears,
            // before it can drift further.
            changes.push_back({float(i + 1) * StageWorld::kDt, now,
                               fly->cameraDataArray[size_t(now)].camera->transform().localPosition().x});
            shown = now;
        }
    }
    EXPECT_TRUE(lensOffWhileShown);
    ASSERT_EQ(changes.size(), 4u);
    const int order[] = {0, 1, 2, 0};
    // 4 s shown, 1 s fading out; the next shot comes on screen as the fade-out ends, then fades in.
    const float at[] = {0, 5, 11, 17};
    // The first shot has no fade-in and leaves after 4 + 1 = 5 seconds. Each later one takes 1 + 4
    // + 1 = 6, which gives 5 + 6 = 11 and 11 + 6 = 17. A shot is chosen as the fade-out begins, so
    // it has drifted for one second when it appears.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].shot, order[i]);
        EXPECT_NEAR(changes[i].time, at[i], 2 * StageWorld::kDt);
    }
    // Each shot restarts from its start point when it is chosen and drifts through the fade-out.
    for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(changes[i].x, 1.0f, 2 * StageWorld::kDt) << i;
    // A shot off screen keeps drifting.
    EXPECT_NEAR(fly->cameraDataArray[1].camera->transform().localPosition().x, 19.0f - 4.0f, 3 * StageWorld::kDt);
}

TEST(FlyOver, DismissedAtAnyMomentGivesThePlayerCameraBackAndStartsReadyGoOnce) {
    struct Case {
        const char* name;
        float dismissAt;
    };
    // The first fade-out runs from 4 to 5 seconds and the fade-in from 5 to 6, so each time falls
    // in the middle of its phase.
    const Case cases[] = {{"while a shot shows", 2.0f}, {"during the fade-out", 4.5f}, {"during the fade-in", 5.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageWorld s({});
        auto* fly = FlyOver<IntroductionCamera>(s, 3);
        s.Seconds(c.dismissAt);
        EXPECT_FALSE(PlayerLensOn(s));
        s.world().SendMessage(fly->gameObject(), "IntroductionEnd");
        EXPECT_TRUE(PlayerLensOn(s));
        EXPECT_EQ(ShownShot(fly->cameraDataArray), -1);
        EXPECT_FALSE(fly->gameObject().activeSelf());
        EXPECT_FALSE(Fade::Instance(s.world())->FilterVisible());
        // A fade that was running ends without moving the loop on, and a second dismissal is ignored.
        fly->IntroductionEnd();
        // Long enough for a fade that was cut short to reach its end and switch a shot on, had it
        // still been tied to the loop.
        s.Seconds(3.0f);
        EXPECT_EQ(ShownShot(fly->cameraDataArray), -1);
        EXPECT_TRUE(PlayerLensOn(s));
        EXPECT_EQ(s.log().Count("GameStart.ReadyStart"), 1);
        EXPECT_EQ(s.world().log().CountPart("AllCameraOff"), 1);
    }
}

TEST(FlyOver, EndsBeforeItsFirstFrameWithNoShotsOrInTheTutorial) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "no shots");
        StageWorld s({});
        // The rig is left off so that the tutorial flag can be set before the controller starts.
        auto* fly = FlyOver<IntroductionCamera>(s, tutorial ? 2 : 0, 4.0f, false);
        s.Frames(1);
        if (tutorial) s.gm().SetIsTutorial(true);
        fly->gameObject().SetActive(true);
        s.Frames(1);
        EXPECT_TRUE(fly->IsEnded());
        EXPECT_EQ(s.log().Count("GameStart.ReadyStart"), 1);
        EXPECT_EQ(ShownShot(fly->cameraDataArray), -1);
        EXPECT_TRUE(PlayerLensOn(s));
    }
}

TEST(FlyOverCrossFade, NextShotRendersIntoTheTextureWhileTheFadeRisesThenTakesTheScreen) {
    StageWorld s({});
    // Started by hand, because the cross-fader has to be assigned before the controller runs.
    auto* fly = FlyOver<IntroductionCameraTes>(s, 2, 4.0f, false);
    auto& fader = s.world().CreateGameObject("RenderTextureFade");
    fly->renderTextureFade = fader.AddComponent<RenderTextureFade>();
    fly->gameObject().SetActive(true);
    s.Frames(1);
    auto lens = [&](int i) { return fly->cameraDataArray[size_t(i)].camera->GetComponent<engine::Camera>(); };
    // This variant switches the whole player camera object off, whereas the other one disables
    // only its lens.
    EXPECT_FALSE(s.playerCamera()->gameObject().activeSelf());
    EXPECT_EQ(ShownShot(fly->cameraDataArray), 0);
    s.Seconds(4.5f);  // mid cross-fade
    EXPECT_TRUE(fly->fadeFlg);
    // Shot 1 is checked on its own, since ShownShot gives -2 while two shots are active.
    EXPECT_TRUE(lens(1)->gameObject().activeSelf());
    EXPECT_EQ(lens(1)->targetTexture, fly->renderTexture);
    EXPECT_EQ(lens(0)->targetTexture, nullptr);
    EXPECT_TRUE(fly->renderTextureFade->FilterVisible());
    // About 5.1 seconds in, just past the one-second cross-fade that began at 4. The texture must
    // be released by then, or shot 1 would keep drawing off screen.
    s.Seconds(0.6f);
    EXPECT_FALSE(fly->fadeFlg);
    EXPECT_EQ(ShownShot(fly->cameraDataArray), 1);
    EXPECT_EQ(lens(1)->targetTexture, nullptr);
    EXPECT_FALSE(fly->renderTextureFade->FilterVisible());
    s.Seconds(2.0f);
    fly->IntroductionEnd();
    EXPECT_EQ(ShownShot(fly->cameraDataArray), -1);
    EXPECT_TRUE(s.playerCamera()->gameObject().activeSelf());
    EXPECT_EQ(s.log().Count("GameStart.ReadyStart"), 1);
}

}  // namespace
}  // namespace stage_test
