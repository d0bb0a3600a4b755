#pragma once
// The platform game service as the menus see it (sign-in, sign-out, the service's own screens).
// The service manager implements it; a build without one (the desktop today) has none in the
// scene, and the menus then treat the player as signed out.
#include "engine/core/component.h"
#include "engine/core/world.h"

namespace game {

class SocialPort : public engine::Behaviour {
  public:
    virtual bool Authenticated() const = 0;
    virtual void LogIn() = 0;
    virtual void LogOut() = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;

    // The one in the world, or null.
    static SocialPort* Find(engine::World& world) { return world.FindObjectOfType<SocialPort>(); }
};

}  // namespace game
