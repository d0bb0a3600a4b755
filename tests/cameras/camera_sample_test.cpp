// The camera sample scene: it loads cleanly, and over one throw the views hand over in the order
// of a turn, one lens at a time, each keeping its subject on screen.
#include <gtest/gtest.h>

#include "camera_test_support.h"
#include "game/cameras/camera_showcase.h"

using engine::Vector3;

// Steps a loaded scene through nine seconds with a render device that records its passes. After
// each step the test finds which of five views is switched on, notes every change with its time,
// and projects that view's subject through its lens to see that it is on screen. The sequence of
// views and the time of the first change are compared with the expected turn at the end.
TEST(CameraSample, ViewsHandOverInTheOrderOfOneThrow) {
    engine::World w;
    w.log().SetCapture(true);
    w.log().SetStderrLevel(engine::LogLevel::None);
    auto device = std::make_shared<camtest::RecordingDevice>();
    auto& rs = w.Add(std::make_unique<engine::RenderSystem>(w, device));
    w.AddSubsystem(&rs);
    ASSERT_TRUE(w.LoadSceneNow("CameraSample"));
    EXPECT_EQ(w.LoadErrorCount(), 0);

    auto* show = w.FindObjectOfType<game::CameraShowcase>();
    ASSERT_NE(show, nullptr);
    const std::pair<const char*, game::CameraBase*> views[] = {{"player", show->playerCamera.get()},
                                                               {"ball", show->ballCamera.get()},
                                                               {"pin-zoom", show->pinZoomCamera.get()},
                                                               {"end", show->gameEndCamera.get()},
                                                               {"look-down", show->lookdownCamera.get()}};
    std::vector<std::string> order;
    std::vector<double> switchedAt;
    size_t passes = 0;
    for (int frame = 0; frame < 9 * 60; ++frame) {
        w.Step(camtest::kFrame);
        // Frame 0 only sets the baseline for the pass count; each later frame must add exactly one
        // pass to it.
        if (frame == 0) {
            passes = device->passes.size();
            continue;
        }
        // One lens drawn per frame.
        ASSERT_EQ(device->passes.size(), passes + 1) << "frame " << frame;
        passes = device->passes.size();
        std::string on;
        game::CameraBase* active = nullptr;
        // Names are joined, so two views on at once would give "playerball", which matches no
        // entry of the expected order.
        for (auto& [name, cam] : views)
            if (cam->gameObject().activeSelf()) on += name, active = cam;
        ASSERT_NE(active, nullptr) << "frame " << frame;
        if (order.empty() || order.back() != on) {
            order.push_back(on);
            // Read after the step, so a switch is known only to the frame; the check at the end
            // therefore allows 1.5 frames, 0.025 s.
            switchedAt.push_back(w.time().time);
        }
        const engine::Camera* lens = game::LensOf(*active);
        ASSERT_NE(lens, nullptr);
        // The depth test matters: a point behind the lens can still project to x and y between 0
        // and 1.
        auto onScreen = [&](Vector3 p) {
            Vector3 v = lens->WorldToViewportPoint(p);
            return v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
        };
        if (active == show->ballCamera.get()) {
            ASSERT_TRUE(onScreen(show->ball->position())) << "frame " << frame;
        }
        if (active == show->pinZoomCamera.get()) {
            for (int i = 0; i < show->pins->childCount(); ++i) {
                // The pin-zoom camera may itself be a child of the set, and it is no pin.
                if (show->pins->GetChild(i)->GetComponent<game::PinZoomCamera>()) continue;
                ASSERT_TRUE(onScreen(show->pins->GetChild(i)->position() + Vector3(0, 0.2f, 0)))
                    << "pin " << i;
            }
        }
        if (active == show->gameEndCamera.get()) {
            ASSERT_TRUE(onScreen(show->player->position() + Vector3(0, 1.0f, 0))) << "frame " << frame;
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"player", "ball", "pin-zoom", "end", "look-down"}));
    // Stops the test before switchedAt[1] is read; the order check above records a failure but
    // lets the test go on.
    ASSERT_GE(switchedAt.size(), 2u);
    // The ball camera 0.3 s after the release at the end of the aim.
    EXPECT_NEAR(switchedAt[1], show->aimTime + 0.3, 1.5 * camtest::kFrame);
    EXPECT_EQ(w.log().ErrorCount(), 0);
}
