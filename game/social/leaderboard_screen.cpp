/*
 * Builds a list of leaderboards once, at Start, and shows one of them at a time. FindBoards fills
 * mBoards in the order the arrows follow, and Show wraps the requested index into that list, reads
 * the board's scores from the local service again and rebuilds the rows. mBoard is the index of
 * the board on screen.
 */
#include "game/social/leaderboard_screen.h"

#include <algorithm>

#include "engine/gui/text_mesh.h"
#include "game/core/game_manager.h"
#include "game/core/stage_excel_data.h"
#include "game/social/local_game_service.h"
#include "game/social/service_screen_rows.h"
#include "game/social/social_manager.h"
#include "game/ui/language.h"

namespace game {

void LeaderboardScreen::Start() {
    // Must run before the choice below, which searches its list. It appends without clearing, so a
    // second call would list the course boards twice.
    FindBoards();
    // Open on the course just played when it has a board.
    int first = 0;
    // Without a game manager or a matching board the index stays 0, the first board.
    if (auto* gm = GameManager::IsAlive(world()) ? GameManager::Instance(world()) : nullptr)
        for (size_t i = 0; i < mBoards.size(); ++i)
            if (mBoards[i].missionNo == GameManager::GetMissionNo(gm->GetClassType(), gm->StageNo())) first = int(i);
    Show(first);
}

void LeaderboardScreen::FindBoards() {
    auto& w = world();
    const auto kind = w.platform().kind;
    // Every course whose stage record names a board, in course order; then boards with scores
    // that no course names (a course since removed), so no score is ever hidden.
    for (int cls = 0; cls < 3; ++cls)
        for (int s = 0; s < 64; ++s) {
            const int mission = GameManager::GetMissionNo(ClassType(cls), s);
            const std::string path = StageExcelData::AssetPrefix + std::to_string(mission);
            // Not every number has a stage, so gaps are skipped and the scan goes on instead of
            // stopping at the first one missing.
            if (!w.assets().Exists(path, {".json"})) continue;
            auto rec = StageExcelData::LoadAsset(w, path);
            if (!rec) continue;
            // Cleaned by the same function ReportScore uses for its keys, so the board found here
            // is the one the scores were stored under.
            const std::string id = CleanServiceId(rec->LeaderboardIDFor(kind));
            if (!id.empty()) mBoards.push_back({id, mission});
        }
    auto* social = SocialManager::IsAlive(w) ? SocialManager::Instance(w) : nullptr;
    // The id test leaves out boards a course has already listed. Mission number 0 makes Show print
    // the id in place of a course name.
    if (auto* local = social ? social->Local() : nullptr)
        for (const auto& id : local->LeaderboardIds())
            if (std::none_of(mBoards.begin(), mBoards.end(), [&](const Board& b) { return b.id == id; }))
                mBoards.push_back({id, 0});
}

const std::string& LeaderboardScreen::BoardId() const {
    // Static, because the function returns a reference that must outlive the call when there are
    // no boards.
    static const std::string none;
    return mBoards.empty() ? none : mBoards[size_t(mBoard)].id;
}

void LeaderboardScreen::Show(int board) {
    auto& w = world();
    const bool jp = IsJapanese(w);
    // Has to come before the modulo below, which would divide by zero with no boards.
    if (mBoards.empty()) {
        if (courseLabel) courseLabel->SetText(jp ? "ランキングはまだありません" : "No leaderboards yet");
        return;
    }
    const int n = int(mBoards.size());
    // With 5 boards, going back from 0 gives -1, then 4: the last board.
    mBoard = ((board % n) + n) % n;
    const Board& b = mBoards[size_t(mBoard)];
    if (courseLabel) courseLabel->SetText(b.missionNo ? CourseLabel(w, b.missionNo) : b.id);

    std::vector<LocalGameService::BoardRow> scores;
    std::string me;
    auto* social = SocialManager::IsAlive(w) ? SocialManager::Instance(w) : nullptr;
    if (auto* local = social ? social->Local() : nullptr) {
        // The service returns the rows sorted best first, so the row index plus one is the place.
        // Equal scores still get different places.
        scores = local->Leaderboard(b.id);
        me = local->PlayerName();
    }
    std::vector<std::vector<ServiceCell>> lines;
    // Stops at RowsShown, so a player in 11th place or lower does not see a row of their own.
    for (size_t i = 0; i < scores.size() && int(i) < RowsShown; ++i) {
        const auto& r = scores[i];
        const engine::Color c = r.player == me ? kMineColor : engine::Color{1, 1, 1, 1};
        lines.push_back({{std::to_string(i + 1) + ".", -230, -1, c},
                         {(r.player == me ? "▶ " : "") + r.player, -170, -1, c},
                         {std::to_string(r.score), 70, 1, c},
                         {r.date, 250, 1, kDimColor, 22}});
    }
    if (rows) BuildServiceRows(w, *rows, lines, rowStep);
    if (emptyLabel) {
        emptyLabel->SetText(jp ? "まだスコアがありません" : "No scores yet");
        // Set on each call, both on and off, so the text goes away when the arrows move from an
        // empty board to one with scores.
        emptyLabel->gameObject().SetActive(scores.empty());
    }
}

void LeaderboardScreen::Close() { world().Destroy(gameObject()); }

void LeaderboardScreen::Reflect(engine::TypeInfo<LeaderboardScreen>& t) {
    t.Field("courseLabel", &LeaderboardScreen::courseLabel);
    t.Field("rows", &LeaderboardScreen::rows);
    t.Field("emptyLabel", &LeaderboardScreen::emptyLabel);
    t.Field("rowStep", &LeaderboardScreen::rowStep);
    // Registered by name, so whatever calls these by name depends on the strings.
    t.Method("NextBoard", &LeaderboardScreen::NextBoard);
    t.Method("PrevBoard", &LeaderboardScreen::PrevBoard);
    t.Method("Close", &LeaderboardScreen::Close);
}

}  // namespace game

using game::LeaderboardScreen;
ENGINE_REGISTER_COMPONENT(LeaderboardScreen);
