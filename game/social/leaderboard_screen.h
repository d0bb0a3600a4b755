#pragma once
// LeaderboardScreen: the desktop game service's leaderboard screen, drawn by the game. One
// course's board at a time (the arrows go through the courses that have one), best scores with
// their dates, the signed-in player's row in gold.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class TextMesh;
}

namespace game {

class LeaderboardScreen final : public engine::Behaviour {
  public:
    static constexpr int RowsShown = 10;

    engine::Ref<engine::TextMesh> courseLabel;
    engine::Ref<engine::Transform> rows;
    engine::Ref<engine::TextMesh> emptyLabel;
    float rowStep = 56;

    void Start() override;
    void NextBoard() { Show(mBoard + 1); }
    void PrevBoard() { Show(mBoard - 1); }
    void Close();

    // What is shown, for tests and the run summary.
    const std::string& BoardId() const;
    int BoardCount() const { return int(mBoards.size()); }

    static void Reflect(engine::TypeInfo<LeaderboardScreen>& t);

  private:
    struct Board {
        std::string id;
        int missionNo = 0;  // 0: a board no course names
    };
    void FindBoards();
    void Show(int board);

    std::vector<Board> mBoards;
    int mBoard = 0;
};

}  // namespace game
