// InGameGUIManager: the run summary's "hud" object, what the screen shows, read back from the
// counters' sprites and the objects that are up (never from the controller), so a test can hold
// the screen against the controller's figures.
#include <algorithm>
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
    // The cast matters because isdigit is undefined for a negative char, which a byte of non-ASCII
    // text can be. One non-digit sends the whole text back unchanged, so "-5" stays a string.
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return text;
    // Only digits get this far, so leading zeros are dropped: "0120" becomes the number 120.
    return std::stoll(text);
}

// A counter's text as the screen shows it; not shown when there is no counter or it is hidden.
void ReadCounter(const engine::Ref<NumberCounterPort>& ref, HudShown::Text& out) {
    // The field holds a port, but only a real NumberCounter can be read back. Any other
    // implementation of the port counts as not shown, the same as an unset field.
    auto* counter = dynamic_cast<NumberCounter*>(ref.get());
    out.shown = counter && counter->gameObject().activeInHierarchy();
    // The snapshot is reused from frame to frame and its comparison includes the text even when
    // `shown` is false, so a hidden counter must not keep its old digits.
    if (out.shown) counter->ReadDisplayedText(out.text);
    else out.text.clear();
}

engine::Json CounterJson(const HudShown::Text& t) {
    return t.shown ? Value(t.text) : engine::Json(nullptr);
}

void ReadName(const engine::GameObject* go, HudShown::Text& out) {
    out.shown = go != nullptr;
    if (go) out.text = go->name;
    else out.text.clear();
}

// Unlike CounterJson, this never turns the text into a number: a panel named "12" stays the string
// "12".
engine::Json NameJson(const HudShown::Text& t) {
    return t.shown ? engine::Json(t.text) : engine::Json(nullptr);
}

// Reverses the sprite choice in UpdateBallInfo, so the spellings here must match the names built
// there. HudShown compares the result as a pointer, not by its characters; that works because each
// slot comes back as the same literal on every call.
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

// Every frame: what the screen shows is read back, and the summary's object rebuilt only when it
// changed (a test or the summary at exit reads it at any frame).
void InGameGUIManager::PublishSummary() {
    auto* summary = world().Get<engine::RunSummary>();
    // Unless a summary was asked for, the widgets are not even read.
    if (!summary || !summary->wanted) return;
    ReadShown(mShown);
    // The object is also rebuilt when "hud" has gone from the summary, even if the screen did not
    // change.
    if (mHavePublished && mShown == mPublished && summary->game.contains("hud")) return;
    summary->game["hud"] = mShown.ToJson();
    // The swap keeps what was just published for the next comparison and hands the older
    // snapshot's strings and lists back to mShown for refilling, which avoids copying them.
    std::swap(mPublished, mShown);
    mHavePublished = true;
}

// Refills `shown` in place. It arrives holding an older snapshot, so a branch that finds nothing
// to read has to reset what it would have written, or the comparison in PublishSummary sees stale
// values.
void InGameGUIManager::ReadShown(HudShown& shown) const {
    ReadName(ShownPanel(), shown.panel);
    shown.repairPlease = repairPleaseWindow && repairPleaseWindow->activeInHierarchy();

    auto* sheet = On<FrameGUI>(frameGUI);
    shown.sheetShown = sheet && frameGUI->activeSelf();
    shown.hasMarkedFrame = false;
    if (shown.sheetShown) {
        const int first = sheet->adjustFrame;
        // Without the clamp, a first box beyond BoxCount would give a negative count, which turns
        // into a huge size_t.
        shown.boxes.resize(size_t(std::max(FrameGUI::BoxCount - first, 0)));
        for (int box = first; box < FrameGUI::BoxCount; ++box) {
            auto* waku = sheet->Box(box);
            // The list starts at the first used box: with adjustFrame 7, box 7 is stored at index
            // 0 and box 9 at index 2.
            HudShown::Box& b = shown.boxes[size_t(box - first)];
            b.present = waku != nullptr;
            if (waku) {
                waku->ReadDisplayedMarks(b.marks);
                waku->ReadDisplayedTotal(b.total);
            } else {
                b.marks.clear();
                b.total.clear();
            }
            b.visible = waku && waku->gameObject().activeSelf();
        }
        const int marked = sheet->MarkedBox();
        shown.hasMarkedFrame = marked >= 0;
        // Turns a sheet box into a 1-based frame: with adjustFrame 7, marked box 8 gives 8 - 7 + 1
        // = 2. When no box is marked the number means nothing, and hasMarkedFrame tells ToJson to
        // write null.
        shown.markedFrame = marked - sheet->adjustFrame + 1;
    } else {
        shown.boxes.clear();
    }
    ReadCounter(limitNumbers, shown.limit);
    // InitGUIOnce may have replaced this field with the clear info of the frame or limit panel, so
    // the figures come from the display that SetNowCrearScore and SetCrearScore write to.
    auto* clear = dynamic_cast<ClearInfoData*>(cleaarInfo.get());
    shown.hasClear = clear != nullptr;
    if (clear) {
        clear->ReadDisplayedNow(shown.clearNow);
        clear->ReadDisplayedTarget(shown.clearTarget);
    }
    ReadCounter(playerCoinNumbers, shown.coins);
    shown.equippedSlot = equipBallInfoButton ? SlotOfButton(equipBallInfoButton->CurrentSprite()) : nullptr;
    ReadCounter(equipBallLife, shown.equippedLife);

    auto* chase = On<ChaseBallGUI>(chaseBallGUI);
    shown.chaseShown = chase && chaseBallGUI->activeSelf();
    // The banner is read only while the chase panel is up; -1 otherwise, so a result left on a
    // hidden panel is not reported.
    shown.banner = shown.chaseShown ? chase->ShownResult() : -1;
    if (shown.chaseShown && shown.banner == int(ResultType::Strike)) {
        shown.strikeBanner = chase->StrikeBannerSprite();
        shown.strikeMarks = chase->ShownStrikeMarks();
    } else {
        shown.strikeBanner.clear();
        shown.strikeMarks = 0;
    }
    // The ball select menu's window wins when both menus are up.
    ReadName(nullptr, shown.window);
    auto* pause = On<PauseMenu>(pauseGUI);
    shown.pauseShown = pause && pauseGUI->activeSelf();
    shown.retryMode = shown.pauseShown && pause->IsRetryMode();
    if (shown.pauseShown) ReadName(pause->OpenWindow(), shown.window);
    auto* menu = dynamic_cast<BallSelectMenu*>(ballSelectMenu.get());
    // The menu component and the panel it is shown on are separate fields, so both must be set
    // before its window is read.
    shown.menuShown = menu && ballSelectGUI && ballSelectGUI->activeSelf();
    if (shown.menuShown) ReadName(menu->OpenWindow(), shown.window);
}

// A key is left out when its whole widget is absent or hidden (frames, clear, banner, pauseMode,
// window), while null means the key applies but has nothing to show.
engine::Json HudShown::ToJson() const {
    engine::Json hud = engine::Json::object();
    hud["panel"] = NameJson(panel);
    hud["repairPlease"] = repairPlease;
    if (sheetShown) {
        engine::Json frames = engine::Json::array();
        engine::Json visible = engine::Json::array();
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            engine::Json f = engine::Json::object();
            engine::Json shownMarks = engine::Json::array();
            for (const auto& m : b.marks) shownMarks.push_back(m);
            f["marks"] = shownMarks;
            f["total"] = b.present ? Value(b.total) : nullptr;
            frames.push_back(f);
            // Frame numbers are 1-based, as in markedFrame: index 0 is written as 1.
            if (b.visible) visible.push_back(int(i) + 1);
        }
        hud["frames"] = frames;
        hud["visibleFrames"] = visible;
        hud["markedFrame"] = hasMarkedFrame ? engine::Json(markedFrame) : engine::Json(nullptr);
    }
    hud["limit"] = CounterJson(limit);
    if (hasClear) hud["clear"] = {{"now", Value(clearNow)}, {"target", Value(clearTarget)}};
    hud["coins"] = CounterJson(coins);
    hud["equippedSlot"] = equippedSlot ? engine::Json(equippedSlot) : engine::Json(nullptr);
    hud["equippedLife"] = CounterJson(equippedLife);
    if (chaseShown) {
        // The banner's integer value indexes this list, so the order of the names has to follow
        // the values of ResultType. The range check below turns -1, no result, into null.
        static const char* kResults[] = {"Strike", "Spare", "Miss", "None"};
        hud["banner"] = banner >= 0 && banner < 4 ? engine::Json(kResults[banner]) : engine::Json(nullptr);
        if (banner == int(ResultType::Strike)) {
            hud["strikeBanner"] = strikeBanner;
            hud["strikeMarks"] = strikeMarks;
        }
    }
    if (pauseShown) hud["pauseMode"] = retryMode ? "retry" : "pause";
    // Null here means that a menu is up with no window open on it.
    if (pauseShown || menuShown) hud["window"] = NameJson(window);
    return hud;
}

}  // namespace game
