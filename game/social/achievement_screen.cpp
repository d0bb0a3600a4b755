/*
 * Joins each record of the achievement table with the local service's state for the player and
 * draws one page of the result. Start and the page methods all go through Show, which rebuilds the
 * rows and labels and sets both the page and the unlocked count. Without a social manager the list
 * is empty; without a local service each record is drawn from a blank state.
 */
#include "game/social/achievement_screen.h"

#include <algorithm>

#include "engine/gui/text_mesh.h"
#include "game/social/achievement_window.h"
#include "game/social/local_game_service.h"
#include "game/social/service_screen_rows.h"
#include "game/social/social_manager.h"
#include "game/ui/language.h"

namespace game {

namespace {

// What an achievement asks, from the last line of its notice text.
std::string Description(engine::World& w, const std::string& name) {
    const std::string path = std::string(AchievementWindow::RootPath) + LanguageFolder(w) +
                             AchievementWindow::FolderPath + name;
    // A missing text falls back to the achievement's name. Line breaks at the end are dropped
    // first, or the last line would come out empty: "Title\nGoal\n" gives "Goal".
    std::string text = AchievementWindow::GetText(w, path).value_or(name);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const size_t nl = text.rfind('\n');
    return nl == std::string::npos ? text : text.substr(nl + 1);
}

// Checks IsAlive before asking for the instance and gives null when there is none, so callers must
// test the result.
SocialManager* Social(engine::World& w) { return SocialManager::IsAlive(w) ? SocialManager::Instance(w) : nullptr; }

}  // namespace

int AchievementScreen::PageCount() const {
    auto* social = Social(world());
    const int n = social ? social->GetAchievementInfoNum() : 0;
    // Rounds up: 15 records at 7 a page make 3 pages. An empty table still has 1 page, which keeps
    // the modulo in Show from dividing by zero.
    return std::max(1, (n + RowsPerPage - 1) / RowsPerPage);
}

void AchievementScreen::Show(int page) {
    auto& w = world();
    const bool jp = IsJapanese(w);
    auto* social = Social(w);
    LocalGameService* local = social ? social->Local() : nullptr;
    const auto kind = w.platform().kind;
    const int pages = PageCount();
    // Wraps both ways. In C++ -1 % 3 is -1, so the page count is added before the second modulo:
    // going back from page 0 of 3 lands on 2.
    mPage = ((page % pages) + pages) % pages;

    std::vector<std::vector<ServiceCell>> lines;
    mUnlocked = 0;
    int shownIndex = 0;
    const int n = social ? social->GetAchievementInfoNum() : 0;
    for (int i = 0; i < n; ++i) {
        const AchievementInfo* a = social->GetAchievementInfo(i);
        if (!a) continue;
        const LocalAchievement st = local ? local->Achievement(a->ID(kind)) : LocalAchievement{};
        // Counted before the page test below, so the summary covers the whole table and not just
        // the visible page.
        if (st.unlocked) ++mUnlocked;
        // Numbers only the records that exist, so a null one leaves no gap; slot 7 is the first
        // row of the second page.
        const int slot = shownIndex++;
        if (slot / RowsPerPage != mPage) continue;
        // An unlocked record shows its date, an incremental one its steps against the target, such
        // as "3 / 10", and the rest a fixed text. The target is the service's own when there is
        // one.
        std::string progress;
        if (st.unlocked)
            progress = (jp ? "達成 " : "Unlocked ") + st.date;
        else if (a->IsIncrementalAchievement())
            progress = std::to_string(st.steps) + " / " + std::to_string(local ? local->TargetSteps(a->ID(kind)) : int(a->Num()));
        else
            progress = jp ? "未達成" : "Locked";
        const engine::Color c = st.unlocked ? kMineColor : engine::Color{1, 1, 1, 1};
        lines.push_back({{st.unlocked ? "★" : "☆", -240, 0, c, 36},
                         {Description(w, a->Name()), -200, -1, c, 26, 14},
                         {progress, -200, -1, st.unlocked ? kMineColor : kDimColor, 22, -20}});
    }
    if (rows) BuildServiceRows(w, *rows, lines, rowStep);
    if (pageLabel) pageLabel->SetText(std::to_string(mPage + 1) + " / " + std::to_string(pages));
    if (summaryLabel) {
        const std::string who = local && !local->PlayerName().empty() ? local->PlayerName() + "  " : "";
        summaryLabel->SetText(who + std::to_string(mUnlocked) + " / " + std::to_string(shownIndex) +
                              (jp ? " 達成" : " unlocked"));
    }
}

void AchievementScreen::Close() { world().Destroy(gameObject()); }

void AchievementScreen::Reflect(engine::TypeInfo<AchievementScreen>& t) {
    t.Field("rows", &AchievementScreen::rows);
    t.Field("pageLabel", &AchievementScreen::pageLabel);
    t.Field("summaryLabel", &AchievementScreen::summaryLabel);
    t.Field("rowStep", &AchievementScreen::rowStep);
    t.Method("NextPage", &AchievementScreen::NextPage);
    t.Method("PrevPage", &AchievementScreen::PrevPage);
    t.Method("Close", &AchievementScreen::Close);
}

}  // namespace game

using game::AchievementScreen;
ENGINE_REGISTER_COMPONENT(AchievementScreen);
