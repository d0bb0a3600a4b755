#include "game/hud/result_gui_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void ResultGUIManager::Reflect(engine::TypeInfo<ResultGUIManager>& t) {
    t.Method("Close", &ResultGUIManager::Close);
}
ENGINE_REGISTER_COMPONENT(ResultGUIManager);

void ResultGUIManager::Awake() {
    Instance(world());  // registered before the screen hides itself, so it is still found
    Close();
}

void ResultGUIManager::Open(ResultInfo info) {
    auto& w = world();
    mInfo = info;
    mIsOpen = true;
    gameObject().SetActive(true);
    auto* stage = StageFlowBase::Instance(w);
    const int rank = stage ? stage->GetResultStar() : kNoResultStar;
    // Three stars for Three down to none for None; a lost stage (-1) has none.
    mStarCount = (rank >= int(ResultStar::Three) && rank <= int(ResultStar::One)) ? 3 - rank : 0;
    w.log().Info("StarRank " + std::to_string(rank));
    w.log().Info("resultRank " + std::to_string(mStarCount));
    if (stage && stage->IsGameClear()) {
        if (auto* gm = GameManager::Instance(w))
            gm->SetClearRank(gm->GetClassType(), gm->StageNo(), mStarCount);
    }
}

void ResultGUIManager::Close() {
    mIsOpen = false;
    gameObject().SetActive(false);
}

}  // namespace game
