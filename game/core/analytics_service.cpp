#include "game/core/analytics_service.h"

#include "engine/platform/app.h"

namespace game {

AnalyticsService& AnalyticsService::Of(engine::World& world) {
    if (auto* s = world.Get<AnalyticsService>()) return *s;
    return world.Add(std::unique_ptr<AnalyticsService>(new AnalyticsService(world)));
}

void AnalyticsService::LogEvent(const std::string& category, const std::string& action) {
    mEvents.push_back({category, action});
    mWorld.log().Info("analytics: " + category + " / " + action);
    // A bounded tail in the run summary: enough to see what a session did.
    if (auto* summary = mWorld.Get<engine::RunSummary>()) {
        auto& list = summary->game["analytics"];
        if (!list.is_array()) list = engine::Json::array();
        if (list.size() < 200) list.push_back(category + "/" + action);
    }
}

}  // namespace game
