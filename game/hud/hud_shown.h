#pragma once
// HudShown: what the stage HUD shows, as plain values read back from its widgets. The HUD reads
// it every frame and turns it into the run summary's "hud" object only when it changed, so a
// frame where nothing on the screen moved costs a few string compares and no allocation (the
// strings and lists are refilled in place).
#include <string>
#include <vector>

#include "engine/core/reflection.h"  // engine::Json

namespace game {

struct HudShown {
    // A counter's text; `shown` false: no counter, or it is hidden.
    struct Text {
        bool shown = false;
        std::string text;
        bool operator==(const Text&) const = default;
    };
    struct Box {
        bool present = false;  // the sheet has this box
        std::vector<std::string> marks;
        std::string total;
        bool visible = false;
        bool operator==(const Box&) const = default;
    };

    Text panel;  // the shown panel's name
    bool repairPlease = false;
    bool sheetShown = false;
    std::vector<Box> boxes;  // from the sheet's first used box
    bool hasMarkedFrame = false;
    int markedFrame = 0;  // 1-based on the stage's frames
    Text limit;
    bool hasClear = false;
    std::string clearNow, clearTarget;
    Text coins;
    const char* equippedSlot = nullptr;  // one of a few literals, or none
    Text equippedLife;
    bool chaseShown = false;
    int banner = -1;  // the chase panel's shown result, -1 none
    std::string strikeBanner;
    int strikeMarks = 0;
    bool pauseShown = false;
    bool retryMode = false;
    bool menuShown = false;  // the ball select menu
    Text window;             // the top window of the pause or ball select menu

    bool operator==(const HudShown&) const = default;
    engine::Json ToJson() const;
};

}  // namespace game
