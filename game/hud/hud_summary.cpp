// InGameGUIManager: the run summary's "hud" object, what the screen shows, read back from the
// counters' sprites and the objects that are up (never from the controller), so a test can hold
// the screen against the controller's figures.
#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/app.h"
#include "game/hud/chase_ball_gui.h"
#include "game/hud/clear_info_data.h"
#include "game/hud/frame_gui.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/hud/number_counter.h"
#include "game/hud/pause_menu.h"
#include "game/menus/ball_select_menu.h"

namespace game {

namespace {

// A counter's text as JSON: a number when it is all digits, null when nothing shows, else the text.
engine::Json Value(const std::string& text) {
    if (text.empty()) return nullptr;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return text;
    return std::stoll(text);
}

engine::Json Counter(const engine::Ref<NumberCounterPort>& ref) {
    auto* counter = dynamic_cast<NumberCounter*>(ref.get());
    if (!counter || !counter->gameObject().activeInHierarchy()) return nullptr;
    return Value(counter->DisplayedText());
}

const char* SlotOfButton(const std::string& sprite) {
    if (sprite == "botton_a_ball_nomal") return "Normal";
    if (sprite == "botton_a_ball_heavy") return "Power";
    if (sprite == "botton_a_ball_courve") return "Aim";
    return nullptr;
}

}  // namespace

void InGameGUIManager::LateUpdate() {
    PublishSummary();
}

void InGameGUIManager::PublishSummary() {
    auto* summary = world().Get<engine::RunSummary>();
    if (!summary || !summary->wanted) return;
    engine::Json hud = engine::Json::object();

    engine::GameObject* panel = ShownPanel();
    hud["panel"] = panel ? engine::Json(panel->name) : engine::Json(nullptr);
    hud["repairPlease"] = repairPleaseWindow && repairPleaseWindow->activeInHierarchy();

    auto* sheet = On<FrameGUI>(frameGUI);
    if (sheet && frameGUI->activeSelf()) {
        engine::Json frames = engine::Json::array();
        engine::Json visible = engine::Json::array();
        for (int box = sheet->adjustFrame; box < FrameGUI::BoxCount; ++box) {
            auto* waku = sheet->Box(box);
            engine::Json f = engine::Json::object();
            engine::Json marks = engine::Json::array();
            if (waku)
                for (const auto& m : waku->DisplayedMarks()) marks.push_back(m);
            f["marks"] = marks;
            f["total"] = waku ? Value(waku->DisplayedTotal()) : nullptr;
            frames.push_back(f);
            if (waku && waku->gameObject().activeSelf()) visible.push_back(box - sheet->adjustFrame + 1);
        }
        hud["frames"] = frames;
        hud["visibleFrames"] = visible;
        const int marked = sheet->MarkedBox();
        hud["markedFrame"] = marked >= 0 ? engine::Json(marked - sheet->adjustFrame + 1) : engine::Json(nullptr);
    }
    hud["limit"] = Counter(limitNumbers);
    if (auto* clear = dynamic_cast<ClearInfoData*>(cleaarInfo.get())) {
        hud["clear"] = {{"now", Value(clear->DisplayedNow())}, {"target", Value(clear->DisplayedTarget())}};
    }
    hud["coins"] = Counter(playerCoinNumbers);
    const char* slot = equipBallInfoButton ? SlotOfButton(equipBallInfoButton->CurrentSprite()) : nullptr;
    hud["equippedSlot"] = slot ? engine::Json(slot) : engine::Json(nullptr);
    hud["equippedLife"] = Counter(equipBallLife);

    if (auto* chase = On<ChaseBallGUI>(chaseBallGUI); chase && chaseBallGUI->activeSelf()) {
        static const char* kResults[] = {"Strike", "Spare", "Miss", "None"};
        const int shown = chase->ShownResult();
        hud["banner"] = shown >= 0 && shown < 4 ? engine::Json(kResults[shown]) : engine::Json(nullptr);
        if (shown == int(ResultType::Strike)) {
            hud["strikeBanner"] = chase->StrikeBannerSprite();
            hud["strikeMarks"] = chase->ShownStrikeMarks();
        }
    }
    if (auto* pause = On<PauseMenu>(pauseGUI); pause && pauseGUI->activeSelf()) {
        engine::GameObject* top = pause->OpenWindow();
        hud["pauseMode"] = pause->IsRetryMode() ? "retry" : "pause";
        hud["window"] = top ? engine::Json(top->name) : engine::Json(nullptr);
    }
    if (auto* menu = dynamic_cast<BallSelectMenu*>(ballSelectMenu.get()); menu && ballSelectGUI &&
                                                                          ballSelectGUI->activeSelf()) {
        engine::GameObject* top = menu->OpenWindow();
        hud["window"] = top ? engine::Json(top->name) : engine::Json(nullptr);
    }
    summary->game["hud"] = std::move(hud);
}

}  // namespace game
