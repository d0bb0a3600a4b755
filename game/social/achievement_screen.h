#pragma once
// AchievementScreen: the desktop game service's achievement screen, drawn by the game. Every
// achievement of the table with what it asks, the signed-in player's progress and whether (and
// when) it unlocked, a page at a time.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class TextMesh;
}

namespace game {

class AchievementScreen final : public engine::Behaviour {
  public:
    static constexpr int RowsPerPage = 7;

    engine::Ref<engine::Transform> rows;
    engine::Ref<engine::TextMesh> pageLabel;
    engine::Ref<engine::TextMesh> summaryLabel;
    float rowStep = 100;

    void Start() override { Show(0); }
    void NextPage() { Show(mPage + 1); }
    void PrevPage() { Show(mPage - 1); }
    void Close();

    int Page() const { return mPage; }
    int PageCount() const;
    int UnlockedCount() const { return mUnlocked; }

    static void Reflect(engine::TypeInfo<AchievementScreen>& t);

  private:
    void Show(int page);
    int mPage = 0;
    int mUnlocked = 0;
};

}  // namespace game
