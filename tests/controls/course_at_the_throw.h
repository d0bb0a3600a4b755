#pragma once
// The first course in process, at the aiming screen, with the game's keyboard and gamepad
// controls installed as the app installs them. Input comes only from an input script, played
// as the app plays it (the script, then the controls), so keys, the pad and touches can be
// compared on the same seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/gui/gui_camera.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics_system.h"
#include "game/actors/ball_spin_controller.h"
#include "game/actors/player.h"
#include "game/cameras/introduction_camera.h"
#include "game/controls/device_controls.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/hud/shot_area_button.h"
#include "game/actors/ball.h"
#include "game/stage/stage_flow_base.h"

namespace controlstest {

namespace fs = std::filesystem;
using engine::Json;
using engine::Vector2;

class CourseAtTheThrow {
  public:
    explicit CourseAtTheThrow(uint32_t seed = 11) {
        static int counter = 0;
        mDir = fs::temp_directory_path() / ("strike-controls-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(mDir);
        engine::WorldConfig cfg;
        cfg.seed = seed;
        cfg.fixedClock = true;
        w = std::make_unique<engine::World>(cfg);
        w->log().SetCapture(true);
        w->log().SetStderrLevel(engine::LogLevel::None);
        w->platform().dataDirectory = mDir.string() + "/";
        engine::PhysicsSystem::Install(*w);
        w->Add<engine::ControlFeed>(std::make_unique<game::DeviceControls>());
        EXPECT_TRUE(w->LoadSceneNow("Stage100"));
        Run(90);
        if (auto* fly = w->FindObjectOfType<game::IntroductionCamera>()) fly->IntroductionEnd();
        for (int i = 0; i < 60 * 5 && !Hud().IsAiming(); ++i) Run(1);
        EXPECT_TRUE(Hud().IsAiming());
    }
    ~CourseAtTheThrow() {
        w.reset();
        std::error_code ec;
        fs::remove_all(mDir, ec);
    }

    // Plays `events` (frames counted from the next frame, 1 = next) and runs `frames` frames.
    void Play(Json events, int frames) {
        const long base = w->time().frameCount;
        for (Json& e : events) e["frame"] = base + e["frame"].get<long>();
        auto script = std::make_unique<engine::InputScriptPlayer>();
        std::string error;
        ASSERT_TRUE(script->Load(Json{{"events", events}}, "test", error)) << error;
        w->Add(std::move(script));
        Run(frames);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            w->input().BeginFrame();
            const float dt = engine::PlayInputScript(*w, 1.0f / 60);
            w->Step(dt);
        }
    }
    // Runs until the ball has left the hand (at most `frames`); false when it never did.
    bool RunUntilThrown(int frames = 240) {
        for (int i = 0; i < frames; ++i) {
            if (BallShot()) return true;
            Run(1);
        }
        return BallShot();
    }

    game::InGameGUIManager& Hud() { return *w->FindObjectOfType<game::InGameGUIManager>(); }
    game::Player& Player() { return *w->FindObjectOfType<game::Player>(); }
    game::BallSpinController& Spin() { return *w->FindObjectOfType<game::BallSpinController>(true); }
    engine::GuiCamera& Cam() { return *w->Find("GUICamera")->GetComponent<engine::GuiCamera>(); }
    game::StageFlowBase& Stage() { return *game::StageFlowBase::Instance(*w); }
    game::Ball* CurrentBall() { return dynamic_cast<game::Ball*>(Stage().Ball()); }
    bool BallShot() { return CurrentBall() && CurrentBall()->IsShoted(); }
    engine::Vector3 BallPosition() { return CurrentBall()->transform().position(); }

    // The screen pixel `pull` pad half-sizes from the knob's rest towards `angle` degrees.
    Vector2 Pad(float pull, float angle) {
        auto* pad = w->FindObjectOfType<game::ShotAreaButton>(true);
        const Vector2 half = pad->HalfSize();
        const float a = angle * engine::kDeg2Rad;
        return Cam().GuiToScreen(Player().DefaultShotCursorPos() +
                                 engine::Vector3(std::cos(a) * half.x * pull, std::sin(a) * half.y * pull, 0));
    }
    // The spin pad's centre in screen pixels, and the length of a flick across it.
    Vector2 SpinCentre() { return Cam().GuiToScreen(Spin().spinController->transform().position()); }
    float FlickLength() { return 40.0f * Cam().PixelScale(); }

    std::unique_ptr<engine::World> w;

  private:
    fs::path mDir;
};

// Script events.
inline Json Key(long frame, const char* type, const char* key) { return {{"frame", frame}, {"type", type}, {"key", key}}; }
inline Json Touch(long frame, const char* type, Vector2 at) {
    return {{"frame", frame}, {"type", type}, {"id", 0}, {"position", {at.x, at.y}}};
}
inline Json PadAxis(long frame, const char* axis, float value) {
    return {{"frame", frame}, {"type", "padAxis"}, {"axis", axis}, {"value", value}};
}
inline Json PadEvent(long frame, const char* type) { return {{"frame", frame}, {"type", type}}; }

}  // namespace controlstest
