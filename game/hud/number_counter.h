#pragma once
// NumberCounter: a number drawn as a row of digit sprites, the display of every figure in the game
// (score, coins, limits, ball life, costs, pin counts). Digit sprites are named by a prefix and the
// digit ("num_s_7"); the infinity sign is the base prefix and "mugen". Leading zeros are hidden
// unless the counter is zero-aligned; left- and centre-aligned counters move their slots.
//
// A number wider than the counter shows as all nines and a negative one as 0, each with one error
// line naming the counter: callers are meant to keep numbers within the counter's width.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/gui/sprite.h"
#include "game/hud/hud_widget_ports.h"

namespace game {

class NumberCounter final : public NumberCounterPort {
  public:
    enum class Type { RightAligned = 0, LeftAligned = 1, CenterAligned = 2, ZeroAligned = 3, Num = 4 };

    // A digit prefix that applies from `rankNum` on (a bigger or coloured digit set as it grows).
    struct RankUpChangeFontName {
        std::string spriteName;
        int rankNum = 0;
        static void Reflect(engine::RecordInfo<RankUpChangeFontName>& r);
    };

    // Designer fields.
    std::string baseSpriteName;
    std::string nowSpriteName;
    int nowNum = 0;
    std::vector<RankUpChangeFontName> rankUpChangeFontName;
    std::vector<engine::Ref<engine::Sprite>> numbers;  // the slots, most significant first
    Type align = Type::RightAligned;

    static void Reflect(engine::TypeInfo<NumberCounter>& t);
    void Awake() override;

    const std::string& BaseSpriteName() const { return baseSpriteName; }
    void SetBaseSpriteName(const std::string& name) { baseSpriteName = name; }

    void SetNum(int num) override;
    void SetInfinity() override;
    void SetSpecial(const std::string& name) override;
    void SetActive(bool active) override;
    void CalcRunkUpFontName();
    void CalcDivision();

    int DivisionBase() const { return mDivisionBase; }
    int DispNum() const { return mDispNum; }
    // What the player sees, read back from the shown slots: digits as digits, the infinity sign
    // as "inf", any other sprite by its name in brackets; empty when nothing is shown.
    std::string DisplayedText() const;
    // The same into `out` (cleared first), keeping its buffer: the HUD reads it every frame.
    void ReadDisplayedText(std::string& out) const;

  private:
    void ShowSlot(engine::Sprite& slot, bool shown);
    void AlignLeft();
    void AlignCenter();
    int mDivisionBase = 0;
    int mDispNum = 0;
    bool mWarnedRange = false;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::NumberCounter::Type, "RightAligned", "LeftAligned", "CenterAligned", "ZeroAligned", "Num");
