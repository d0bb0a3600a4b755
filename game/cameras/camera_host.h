#pragma once
// CameraHost: what the stage cameras need from the rest of a stage scene. The stage controller is
// where they register (and it switches them off), tells whether the stage is lost, the pin manager
// lists the pin sets in look-down order, and the application information gives the GUI scale.
//
// A world without a host service of its own gets the stage host: it forwards to the scene's stage
// controller and pin manager when there are (and does nothing otherwise). Tests install their own
// host. The GUI scale is AppInfo's.
#include "engine/core/service.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace game {

class PlayerCamera;
class BallCamera;
class GameEndCamera;
class PinZoomCamera;
class LookdownCamera;

class CameraHost : public engine::Service {
  public:
    ~CameraHost() override = default;

    // Each keeps the camera (replacing an earlier one) and switches it off.
    virtual void RegisterPlayerCamera(PlayerCamera&) {}
    virtual void RegisterBallCamera(BallCamera&) {}
    virtual void RegisterGameEndCamera(GameEndCamera&) {}
    virtual void RegisterPinZoomCamera(PinZoomCamera&) {}
    virtual void RegisterLookdownCamera(LookdownCamera&) {}

    virtual bool IsGameOver() const { return false; }
    // The player character, which the ball camera keeps out of (null: none).
    virtual engine::Transform* PlayerTransform() const { return nullptr; }

    // Pin sets in the pin manager's order. PinSet is null and AliveCount 0 outside 0..count-1.
    virtual int PinSetCount() const { return 0; }
    virtual engine::Transform* PinSet(int /*index*/) const { return nullptr; }
    virtual int AliveCount(int /*index*/) const { return 0; }

    // Target resolution ÷ base resolution of the GUI, vertical axis.
    virtual float ResolutionScaleY() const { return 1.0f; }

    // The world's host, or the stage host.
    static CameraHost& Of(engine::World& world);
};

}  // namespace game
