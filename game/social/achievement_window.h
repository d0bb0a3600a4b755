#pragma once
// AchievementWindow: the notice window of newly unlocked achievements. Names are queued; each
// show slides the window in with the next notice text in the device's language, and when the
// queue is done the window hides. Each queued name is shown once per window.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class TextMesh;
}

namespace game {

class WindowAnimation;

class AchievementWindow final : public engine::Behaviour {
  public:
    static constexpr const char* RootPath = "Text/";
    static constexpr const char* FolderPath = "Achievement/";

    engine::Ref<engine::GameObject> view;
    engine::Ref<WindowAnimation> window;
    engine::Ref<engine::TextMesh> textMesh;
    // Called by name when the last notice has been read (the result screen moves on).
    engine::Ref<engine::GameObject> closedTarget;
    std::string closedMethod;

    std::vector<std::string> mUnlockAchievementList;
    int mIndex = 0;

    void Start() override;

    void UnlockAchievement(const std::string& name) { mUnlockAchievementList.push_back(name); }
    int UnlockAchievementNum() const { return int(mUnlockAchievementList.size()); }
    void ShowUnlockAchievement();
    void NextAchievement();
    void CloseUnlockAchievement();
    // Whether the window is up (notices left to read).
    bool IsShowing() const;

    static std::optional<std::string> GetText(engine::World& world, const std::string& path);
    static void Reflect(engine::TypeInfo<AchievementWindow>& t);
};

}  // namespace game
