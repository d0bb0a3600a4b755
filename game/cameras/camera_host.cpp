/*
 * Connects the stage cameras to whatever stage controller and pin manager the world holds at the
 * moment of the call. Registrations go to the controller, while queries about the player, the pins
 * and the end of the game are answered from fresh lookups. Only the world reference is kept, so a
 * scene change leaves no stale pointer here.
 */
#include "game/cameras/camera_host.h"

#include "engine/core/world.h"
#include "game/actors/pin_manager.h"
#include "game/cameras/ball_camera.h"
#include "game/cameras/game_end_camera.h"
#include "game/cameras/lookdown_camera.h"
#include "game/cameras/pin_zoom_camera.h"
#include "game/cameras/player_camera.h"
#include "game/stage/stage_flow_base.h"
#include "game/ui/app_info.h"

namespace game {

namespace {

// Looks the stage controller up on every call: it comes and goes with the stage scenes.
class StageCameraHost final : public CameraHost {
  public:
    explicit StageCameraHost(engine::World& world) : mWorld(world) {}

    void RegisterPlayerCamera(PlayerCamera& c) override {
        // With no controller the registration is dropped, not queued: the camera stays as it is,
        // and nothing here tries again later.
        if (auto* s = Stage(c.world())) s->RegisterPlayerCamera(&c);
    }
    void RegisterBallCamera(BallCamera& c) override {
        if (auto* s = Stage(c.world())) s->RegisterBallCamera(&c);
    }
    void RegisterGameEndCamera(GameEndCamera& c) override {
        if (auto* s = Stage(c.world())) s->RegisterGameEndCamera(&c);
    }
    void RegisterPinZoomCamera(PinZoomCamera& c) override {
        if (auto* s = Stage(c.world())) s->RegisterPinZoomCamera(&c);
    }
    void RegisterLookdownCamera(LookdownCamera& c) override {
        if (auto* s = Stage(c.world())) s->RegisterLookdownCamera(&c);
    }
    float ResolutionScaleY() const override { return AppInfo::ScaleOf(mWorld).y; }
    bool IsGameOver() const override {
        StageFlowBase* s = Stage(mWorld);
        // No controller counts as a stage not lost, so the ball camera goes on following.
        return s && s->IsGameOver();
    }
    engine::Transform* PlayerTransform() const override {
        StageFlowBase* s = Stage(mWorld);
        // A controller may have no player yet; the null result makes the ball camera use its full
        // distance.
        PlayerPort* p = s ? s->Player() : nullptr;
        return p ? &p->transform() : nullptr;
    }
    // The pin manager's sets, in its look-down order.
    int PinSetCount() const override {
        PinManager* m = PinManager::Find(mWorld);
        return m ? m->MaxPins() : 0;
    }
    engine::Transform* PinSet(int index) const override {
        PinManager* m = PinManager::Find(mWorld);
        // Indices run from 0 to MaxPins() - 1: with 3 sets, 2 passes and 3 gives null. A set
        // inside the range can still be null, so callers must check either way.
        if (!m || index < 0 || index >= m->MaxPins()) return nullptr;
        engine::GameObject* set = m->GetPins(index);
        return set ? &set->transform() : nullptr;
    }
    int AliveCount(int index) const override {
        PinManager* m = PinManager::Find(mWorld);
        if (!m || index < 0 || index >= m->MaxPins()) return 0;
        return m->AliveCount(index);
    }

  private:
    // The scene's stage controller, without the missing-singleton error in scenes that have none.
    static StageFlowBase* Stage(engine::World& w) {
        // The object search runs only when IsAlive says no, and Instance is reached only once one
        // of the two has found a controller.
        if (!StageFlowBase::IsAlive(w) && !w.FindObjectOfType<StageFlowBase>()) return nullptr;
        return StageFlowBase::Instance(w);
    }
    engine::World& mWorld;
};

}  // namespace

CameraHost& CameraHost::Of(engine::World& world) {
    // The first call decides: a host of one's own must be in the world before it, or the stage
    // host is installed and found from then on.
    if (CameraHost* host = world.Get<CameraHost>()) return *host;
    return world.Add<CameraHost>(std::make_unique<StageCameraHost>(world));
}

}  // namespace game
