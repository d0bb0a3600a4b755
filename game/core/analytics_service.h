#pragma once
// AnalyticsService: where the game reports what players do (category and action, as analytics
// tools group them). There is no network behind it: each event is a log line
// "analytics: <category> / <action>" and is kept in order for the run summary and the tests.
// A platform build may add a sender; the game's calls stay the same.
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace game {

class AnalyticsService final : public engine::Service {
  public:
    struct Event {
        std::string category;
        std::string action;
        bool operator==(const Event&) const = default;
    };

    // The world's service, made on first use; it lives as long as the world, across scenes.
    static AnalyticsService& Of(engine::World& world);

    void LogEvent(const std::string& category, const std::string& action);
    const std::vector<Event>& Events() const { return mEvents; }

  private:
    explicit AnalyticsService(engine::World& world) : mWorld(world) {}
    engine::World& mWorld;
    std::vector<Event> mEvents;
};

}  // namespace game
