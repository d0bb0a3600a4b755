#include "player_fixture.h"

#include "game/actors/map_singletons.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gui/gui_camera.h"
#include "engine/physics/physics_system.h"

namespace player_test {

void RigBall::Reflect(engine::TypeInfo<RigBall>& t) {
    t.Field("powerRate", &RigBall::powerRate);
    t.Field("blurRate", &RigBall::blurRate);
}
void RigBall::Start() {
    FindSingleton<StageFlowBase>(world())->RegisterBall(this);
}
ENGINE_REGISTER_COMPONENT(RigBall);

void RigHolder::Reflect(engine::TypeInfo<RigHolder>& t) {
    // Registered by name so that it can be called by name; each call adds one to `used`.
    t.Method("UseCurrentBall", &RigHolder::UseCurrentBall);
}
void RigHolder::Start() {
    FindSingleton<StageFlowBase>(world())->RegisterBallSelecter(this);
}
ENGINE_REGISTER_COMPONENT(RigHolder);

ThrowRig::ThrowRig(float startYaw, engine::Json extra, engine::PlatformKind platform) {
    using engine::Json;
    Json objects = Json::array({
        {{"name", "GUICamera"}, {"components", Json::array({{{"type", "GuiCamera"}}})}},
        {{"name", "Stage"},
         {"components", Json::array({{{"type", "StageFlowBase"}, {"playerMoveLimit", 1.0}}})}},
        {{"template", "Prefab/Gui/ShotArea"}},
        {{"name", "Course"},
         {"children",
          Json::array(
              {{{"template", "Prefab/Map/IslandGreen"}, {"transform", {{"scale", {4, 1, 4}}}}},
               {{"template", "Prefab/Map/StartPoint"}, {"transform", {{"rotation", {0, startYaw, 0}}}}}})}},
        {{"template", "Prefab/Character/Man"}, {"transform", {{"position", {0, 0, 0}}}}},
        {{"name", "Ball"}, {"components", Json::array({{{"type", "RigBall"}}})}},
        {{"name", "Holder"}, {"components", Json::array({{{"type", "RigHolder"}}})}},
    });
    for (auto& o : extra) objects.push_back(o);
    engine::WorldConfig cfg;
    mWorld = std::make_unique<engine::World>(cfg);
    mWorld->log().SetCapture(true);
    mWorld->log().SetStderrLevel(engine::LogLevel::None);
    // The platform, the input mode and physics are set up before the scene loads, so its objects
    // start with them in place.
    mWorld->platform().kind = platform;
    mWorld->input().mouseMakesTouches = platform != engine::PlatformKind::Desktop;
    engine::PhysicsSystem::Install(*mWorld);
    // A constructor cannot use ASSERT_TRUE, which returns a value from the function, so a failed
    // load is recorded and the code carries on.
    EXPECT_TRUE(mWorld->LoadSceneFromJson(Json{{"objects", objects}}, "ThrowRig"));
    Run(2);
    mPlayer = mWorld->FindObjectOfType<Player>();
    mPad = mWorld->FindObjectOfType<ShotAreaButton>(true);
    mStage = FindSingleton<StageFlowBase>(*mWorld);
    mBall = mWorld->FindObjectOfType<RigBall>();
    mHolder = mWorld->FindObjectOfType<RigHolder>();
    EXPECT_TRUE(mPlayer && mPad && mStage && mBall && mHolder);
}

// Each axis is scaled by its own half-size. A pull of 0.5 at 270 degrees lands half of the pad's
// half-height below the rest.
engine::Vector2 ThrowRig::PadPixels(float pull, float angle) const {
    const auto* cam = mWorld->Find("GUICamera")->GetComponent<engine::GuiCamera>();
    const engine::Vector2 half = mPad->HalfSize();
    const float a = angle * engine::kDeg2Rad;
    const engine::Vector3 p = mPlayer->DefaultShotCursorPos() +
                              engine::Vector3(std::cos(a) * pull * half.x, std::sin(a) * pull * half.y, 0);
    return cam->GuiToScreen(p);
}

void ThrowRig::Play(const std::vector<Finger>& fingers, int frames) {
    engine::Json events = engine::Json::array();
    const long base = mWorld->time().frameCount;
    for (const Finger& f : fingers) {
        // Pixels are worked out now for the whole gesture, from the pad and knob rest as they
        // stand before it runs.
        const engine::Vector2 px = PadPixels(f.pull, f.angle);
        events.push_back(
            {{"frame", base + f.frame}, {"type", f.type}, {"id", 0}, {"position", {px.x, px.y}}});
    }
    // Replaces any earlier script. This one stays loaded after Play, so later Run calls keep
    // applying it.
    mScript = std::make_unique<engine::InputScriptPlayer>();
    std::string error;
    ASSERT_TRUE(mScript->Load(engine::Json{{"events", events}}, "gesture", error)) << error;
    Run(frames);
}

void ThrowRig::Run(int frames) {
    for (int i = 0; i < frames; ++i) {
        mWorld->input().BeginFrame();
        // Applied between BeginFrame and Step so that the step sees this frame's events.
        if (mScript) mScript->Apply(*mWorld, 1.0f / 60);
        mWorld->Step(1.0f / 60);
    }
}

// Undoes the scaling in PadPixels: a knob half a half-width right of its rest gives (0.5, 0, 0).
engine::Vector3 ThrowRig::KnobOffset() const {
    const engine::Vector3 d = mPad->CursorSprite()->position() - mPlayer->DefaultShotCursorPos();
    const engine::Vector2 half = mPad->HalfSize();
    return {d.x / half.x, d.y / half.y, 0};
}

bool ThrowRig::GuideShown() const {
    return mPlayer->ShotGuide() && mPlayer->ShotGuide()->activeSelf();
}

bool ThrowRig::Logged(const std::string& line) const {
    for (const auto& l : mWorld->log().Captured())
        if (l.text.find(line) != std::string::npos) return true;
    return false;
}

}  // namespace player_test
