/*
 * Turns an int into digit sprites over a row of slots and can read the shown text back from them.
 * SetNum clamps the value, picks the digit prefix, walks the slots from the highest place value
 * down and then runs the alignment pass. mDivisionBase, the first slot's place value, steers that
 * walk, and mDispNum keeps the clamped number for SetActive. A slot counts as shown only when its
 * object is active and its renderer is enabled.
 */
#include "game/hud/number_counter.h"

#include <cctype>
#include <cstdint>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/hud/hud_objects.h"

namespace game {

void NumberCounter::RankUpChangeFontName::Reflect(engine::RecordInfo<RankUpChangeFontName>& r) {
    r.Field("spriteName", &RankUpChangeFontName::spriteName);
    r.Field("rankNum", &RankUpChangeFontName::rankNum);
}

void NumberCounter::Reflect(engine::TypeInfo<NumberCounter>& t) {
    t.Field("baseSpriteName", &NumberCounter::baseSpriteName);
    t.Field("nowSpriteName", &NumberCounter::nowSpriteName);
    t.Field("nowNum", &NumberCounter::nowNum);
    t.Field("rankUpChangeFontName", &NumberCounter::rankUpChangeFontName);
    t.Field("numbers", &NumberCounter::numbers);
    t.Field("align", &NumberCounter::align);
}
ENGINE_REGISTER_COMPONENT(NumberCounter);

void NumberCounter::Awake() {
    CalcDivision();
}

// Ten to the power of the slot count minus one: three slots give 100. Stopping at nine
// multiplications keeps the result at 1,000,000,000, which still fits a 32-bit int.
void NumberCounter::CalcDivision() {
    mDivisionBase = 1;
    for (size_t i = 1; i < numbers.size() && i < 10; ++i) mDivisionBase *= 10;
}

void NumberCounter::CalcRunkUpFontName() {
    if (rankUpChangeFontName.empty()) {
        nowSpriteName = baseSpriteName;
        return;
    }
    // The first entry applies below its own threshold too; the last one reached wins.
    nowSpriteName = rankUpChangeFontName.front().spriteName;
    // List order decides, not the size of the threshold, so entries belong in ascending order.
    // With thresholds 10 and 50, a nowNum of 5 or 20 takes the first prefix and 60 the second.
    for (const auto& r : rankUpChangeFontName)
        if (r.rankNum <= nowNum) nowSpriteName = r.spriteName;
}

void NumberCounter::ShowSlot(engine::Sprite& slot, bool shown) {
    slot.gameObject().SetActive(shown);
    slot.rendererEnabled = shown;
}

void NumberCounter::SetNum(int num) {
    // Zero means CalcDivision has not run yet, as when a number is set before Awake. The slot loop
    // would otherwise divide by zero.
    if (mDivisionBase == 0) CalcDivision();
    // Computed in 64 bits because ten slots give 10,000,000,000, too large for int.
    const int64_t limit = int64_t(mDivisionBase) * 10;
    if (num < 0 || num >= limit) {
        const int shown = num < 0 ? 0 : int(limit - 1);
        // One log line per run of values that do not fit; the next value that fits rearms the
        // warning.
        if (!mWarnedRange)
            world().log().Errorf("NumberCounter '{}': {} does not fit its {} digits; showing {}",
                                 HudObjectPath(gameObject()), num, numbers.size(), shown);
        mWarnedRange = true;
        num = shown;
    } else {
        mWarnedRange = false;
    }
    // Must come before CalcRunkUpFontName, which chooses the prefix from nowNum, and before the
    // loop, which tests mDispNum.
    mDispNum = nowNum = num;
    CalcRunkUpFontName();

    int rest = num;
    int d = mDivisionBase;
    for (auto& ref : numbers) {
        // With three slots, 105 gives 105/100 = 1, then 5/10 = 0, then 5/1 = 5. The middle 0 stays
        // visible because 105 >= 10, whereas for 7 the first two slots hide since 7 is below both
        // 100 and 10.
        const int digit = num == 0 ? 0 : rest / d;
        rest %= d;
        if (ref) {
            ref->SetSprite(nowSpriteName + std::to_string(digit));
            // Leading zeros hide; inner zeros, the last slot and a lone 0 show.
            if (align != Type::ZeroAligned) ShowSlot(*ref, digit != 0 || d < 10 || mDispNum >= d);
        }
        d = d / 10 > 0 ? d / 10 : 1;
    }
    if (align == Type::LeftAligned) AlignLeft();
    if (align == Type::CenterAligned) AlignCenter();
}

// Moves sprites between slots rather than moving the slots. With 42 in three slots the first is
// hidden, so k is 1: slot 0 takes the 4, slot 1 takes the 2 and slot 2 hides.
void NumberCounter::AlignLeft() {
    const int n = int(numbers.size());
    int k = 0;
    while (k < n && !(numbers[k] && numbers[k]->gameObject().activeSelf() && numbers[k]->rendererEnabled)) ++k;
    // Either the first slot is already in use or nothing is shown; there is nothing to shift.
    if (k == 0 || k == n) return;
    // From the first slot on, so a source is read before it is overwritten.
    for (int j = 0; j < n; ++j) {
        if (!numbers[j]) continue;
        if (j + k < n && numbers[j + k]) {
            numbers[j]->SetSprite(numbers[j + k]->CurrentSprite());
            ShowSlot(*numbers[j], true);
        } else {
            ShowSlot(*numbers[j], false);
        }
    }
}

// Moves the slots themselves. Two shown digits with a widest of 20 land at mean - 10 and mean +
// 10, three at mean - 20, mean and mean + 20. Hidden slots are parked on the mean, so the offsets
// cancel out and the next call computes the same centre.
void NumberCounter::AlignCenter() {
    int shownCount = 0, slots = 0;
    float widest = 0;
    engine::Vector3 mean(0, 0, 0);
    for (auto& ref : numbers) {
        if (!ref) continue;
        ++slots;
        mean += ref->transform().localPosition();
        if (ref->gameObject().activeSelf() && ref->rendererEnabled) {
            ++shownCount;
            widest = std::max(widest, ref->GetBounds().size.x);
        }
    }
    if (slots == 0) return;
    mean /= float(slots);
    // Spaced by the widest digit around the slots' mean, which therefore never drifts.
    int e = 0;
    for (auto& ref : numbers) {
        if (!ref) continue;
        engine::Vector3 p = mean;
        if (ref->gameObject().activeSelf() && ref->rendererEnabled)
            p.x = mean.x + widest * (float(e++) - float(shownCount - 1) / 2.0f);
        ref->transform().SetLocalPosition(p);
    }
}

void NumberCounter::SetInfinity() {
    SetSpecial(baseSpriteName + "mugen");
}

// Puts one sprite in the first slot that is set and hides the rest. nowNum and mDispNum keep the
// last number.
void NumberCounter::SetSpecial(const std::string& name) {
    CalcRunkUpFontName();
    bool first = true;
    for (auto& ref : numbers) {
        if (!ref) continue;
        ShowSlot(*ref, first);
        if (first) ref->SetSprite(name);
        first = false;
    }
}

void NumberCounter::SetActive(bool active) {
    if (mDivisionBase == 0) CalcDivision();
    int d = mDivisionBase;
    for (auto& ref : numbers) {
        if (ref) {
            ref->gameObject().SetActive(active);
            // Keeps leading zeros hidden when the counter is switched on: a right-aligned one
            // holding 7 in three slots gets only its last slot back. The d > 9 test spares the
            // units slot, so a lone 0 still shows.
            if (align != Type::ZeroAligned && d > 9 && d > mDispNum) ref->gameObject().SetActive(false);
        }
        d = d / 10 > 0 ? d / 10 : 1;
    }
}

std::string NumberCounter::DisplayedText() const {
    std::string out;
    ReadDisplayedText(out);
    return out;
}

void NumberCounter::ReadDisplayedText(std::string& out) const {
    out.clear();
    constexpr std::string_view kInfinity = "mugen";
    for (const auto& ref : numbers) {
        if (!ref || !ref->gameObject().activeSelf() || !ref->rendererEnabled) continue;
        const std::string& name = ref->CurrentSprite();
        // The length test comes first: it demands an exact match and keeps compare from being
        // given a start position past the end of a shorter name, which would throw.
        if (name.size() == baseSpriteName.size() + kInfinity.size() &&
            name.compare(0, baseSpriteName.size(), baseSpriteName) == 0 &&
            name.compare(baseSpriteName.size(), kInfinity.size(), kInfinity) == 0) {
            out += "inf";
        } else if (name.size() == nowSpriteName.size() + 1 && name.compare(0, nowSpriteName.size(), nowSpriteName) == 0 &&
                   std::isdigit(static_cast<unsigned char>(name.back()))) {
            out += name.back();
        } else {
            out += '[';
            out += name;
            out += ']';
        }
    }
}

}  // namespace game
