// NumberCounter, the frame box marks and the limit widget's time, on real sprites of the generated
// atlases: what each slot shows, where it stands, and what happens to numbers that do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/sprite.h"
#include "game/hud/game_limit_numbers.h"
#include "game/hud/number_counter.h"
#include "game/hud/score_waku_data.h"

namespace {

using game::NumberCounter;
using Type = NumberCounter::Type;

// Each Rig owns its own world, so the counters and log counts of one case don't carry into the
// next. Pointers returned by Counter live only as long as that world. The log is captured so tests
// can count its lines, and stderr stays quiet while they provoke errors.
struct Rig {
    engine::World world;
    Rig() {
        world.log().SetCapture(true);
        world.log().SetStderrLevel(engine::LogLevel::None);
    }
    // A counter of `slots` digit sprites 30 units apart, all shown as a scene lays them out.
    NumberCounter* Counter(int slots, Type align, const std::string& prefix = "num_m_") {
        auto& go = world.CreateGameObject("Counter");
        std::vector<engine::Ref<engine::Sprite>> sprites;
        for (int i = 0; i < slots; ++i) {
            auto& d = world.CreateGameObject("D" + std::to_string(i), &go.transform());
            // Three slots stand at x = 0, 30 and 60, so their mean is 30, the middle the centred
            // test expects. The y of 5 is there to show that a counter moving its digits sideways
            // leaves their height alone.
            d.transform().SetLocalPosition(engine::Vector3(30.0f * i, 5, 0));
            auto* s = d.AddComponent<engine::Sprite>();
            s->SetSprite(prefix + "0");
            sprites.emplace_back(s);
        }
        auto* c = go.AddComponent<NumberCounter>();
        c->baseSpriteName = prefix;
        c->numbers = sprites;
        c->align = align;
        // This comes last because AddComponent returns the counter before its prefix, slots and
        // alignment are filled in.
        c->CalcDivision();
        return c;
    }
};

// The sprite each slot shows, "." for a hidden slot.
std::vector<std::string> Slots(const NumberCounter& c) {
    std::vector<std::string> out;
    // A slot counts as hidden if either its object is inactive or its renderer is off, so a test
    // doesn't depend on which of the two the counter uses.
    for (auto& s : c.numbers)
        out.push_back(s->gameObject().activeSelf() && s->rendererEnabled ? s->CurrentSprite() : ".");
    return out;
}

TEST(NumberCounter, LaysDigitsOutByAlignment) {
    struct Case {
        Type align;
        int num;
        std::vector<std::string> slots;
    };
    // Right and zero alignment end at the last slot and differ only in whether the leading zeros
    // show; left alignment starts at slot 0. A centred 12 uses the last two of three slots, so the
    // centring comes from moving those sprites, not from the choice of slots.
    const std::vector<Case> cases = {
        {Type::RightAligned, 7, {".", ".", "num_m_7"}},
        {Type::RightAligned, 105, {"num_m_1", "num_m_0", "num_m_5"}},
        {Type::RightAligned, 0, {".", ".", "num_m_0"}},
        {Type::RightAligned, 40, {".", "num_m_4", "num_m_0"}},
        {Type::ZeroAligned, 7, {"num_m_0", "num_m_0", "num_m_7"}},
        {Type::LeftAligned, 7, {"num_m_7", ".", "."}},
        {Type::LeftAligned, 42, {"num_m_4", "num_m_2", "."}},
        {Type::CenterAligned, 12, {".", "num_m_1", "num_m_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.num);
        // A fresh rig starts every case with all slots shown, so a "." in the result was hidden by
        // this one SetNum.
        Rig rig;
        NumberCounter* counter = rig.Counter(3, c.align);
        counter->SetNum(c.num);
        EXPECT_EQ(Slots(*counter), c.slots);
        // The text leaves hidden slots out: a right-aligned 7 reads "7", while the zero-aligned
        // one reads "007".
        EXPECT_EQ(counter->DisplayedText(), c.align == Type::ZeroAligned ? "007" : std::to_string(c.num));
    }
}

TEST(NumberCounter, CentredCounterKeepsItsMiddleFromOneNumberToTheNext) {
    Rig rig;
    NumberCounter* c = rig.Counter(3, Type::CenterAligned);
    // The width is read from the zero that Counter put in the slot. The checks below use it for
    // other digits too, so they rely on the digits of this prefix being equally wide.
    const float w = c->numbers[0]->GetBounds().size.x;
    ASSERT_GT(w, 0) << "the digit sprites come from the generated Hud atlas";
    // Two digits stand one sprite width apart, not the 30 units of the original layout: their
    // centres lie half a width to either side of 30.
    c->SetNum(12);
    EXPECT_FLOAT_EQ(c->numbers[1]->transform().localPosition().x, 30 - w / 2);
    EXPECT_FLOAT_EQ(c->numbers[2]->transform().localPosition().x, 30 + w / 2);
    c->SetNum(5);
    EXPECT_FLOAT_EQ(c->numbers[2]->transform().localPosition().x, 30);  // the slots' mean
    EXPECT_FLOAT_EQ(c->numbers[2]->transform().localPosition().y, 5);
    // Going back to two digits must give the first position again. If the middle were taken from
    // slots that had already been moved, it would drift with each number.
    c->SetNum(12);
    EXPECT_FLOAT_EQ(c->numbers[1]->transform().localPosition().x, 30 - w / 2);
}

TEST(NumberCounter, ThresholdsSwitchThePrefixAndInfinityKeepsTheBaseOne) {
    Rig rig;
    NumberCounter* c = rig.Counter(3, Type::RightAligned, "num_s_");
    // Each entry is a prefix and the lowest number it applies to, the threshold itself included:
    // 99 still uses num_m_, 100 already num_l_. Slot 2 holds the last digit, hence the 9 and then
    // the 0.
    c->rankUpChangeFontName = {{"num_m_", 0}, {"num_l_", 100}};
    c->SetNum(99);
    EXPECT_EQ(c->numbers[2]->CurrentSprite(), "num_m_9");
    c->SetNum(100);
    EXPECT_EQ(c->numbers[2]->CurrentSprite(), "num_l_0");
    c->rankUpChangeFontName = {{"num_l_", 50}};  // the first entry applies below its own threshold
    c->SetNum(10);
    EXPECT_EQ(c->numbers[2]->CurrentSprite(), "num_l_0");
    // The infinity sprite goes into slot 0 even though this counter is right-aligned, and it takes
    // the base prefix num_s_ although the threshold list had switched the digits to num_l_.
    c->SetInfinity();
    EXPECT_EQ(Slots(*c), (std::vector<std::string>{"num_s_mugen", ".", "."}));
    EXPECT_EQ(c->DisplayedText(), "inf");
    EXPECT_EQ(c->nowNum, 10);  // the number is kept
    c->SetActive(true);        // leading zeros of the kept number stay hidden
    // The kept 10 has two digits for three slots, so slot 0 is the leading zero and slot 1 holds
    // the 1.
    EXPECT_FALSE(c->numbers[0]->gameObject().activeSelf());
    EXPECT_TRUE(c->numbers[1]->gameObject().activeSelf());
}

TEST(NumberCounter, NumbersThatDoNotFitShowNinesOrZeroWithOneErrorLine) {
    Rig rig;
    NumberCounter* c = rig.Counter(3, Type::RightAligned);
    // Counting from here leaves out errors logged while the rig was built.
    const int before = rig.world.log().ErrorCount();
    // Three slots hold at most 999. Both numbers are too large, yet the second adds no line, so a
    // score that stays too high doesn't fill the log.
    c->SetNum(1234);
    c->SetNum(5000);
    EXPECT_EQ(c->DisplayedText(), "999");
    EXPECT_EQ(rig.world.log().ErrorCount() - before, 1);
    EXPECT_EQ(rig.world.log().CountPart("NumberCounter 'Counter'"), 1);
    // A negative number after one that fits is reported again, which brings the count to two; it
    // shows as 0, not as its digits without the sign.
    c->SetNum(12);
    c->SetNum(-3);
    EXPECT_EQ(c->DisplayedText(), "0");
    EXPECT_EQ(rig.world.log().ErrorCount() - before, 2);
}

TEST(ScoreWakuData, MarksByResultAndBall) {
    struct Case {
        int pins, ball;
        game::ResultType flag;
        const char* mark;
    };
    // The same zero pins read "G" on the first ball and "-" on the second, so the mark depends on
    // the ball as well as the result. Only a ball with result None shows its count here. The last
    // case puts a strike on the third ball.
    for (Case c : {Case{0, 0, game::ResultType::Miss, "G"}, Case{0, 1, game::ResultType::Miss, "-"},
                   Case{10, 0, game::ResultType::Strike, "X"}, Case{6, 1, game::ResultType::Spare, "/"},
                   Case{7, 0, game::ResultType::None, "7"}, Case{10, 2, game::ResultType::Strike, "X"}}) {
        SCOPED_TRACE(c.mark);
        Rig rig;
        auto& box = rig.world.CreateGameObject("Box");
        auto* waku = box.AddComponent<game::ScoreWakuData>();
        // One two-slot counter for each ball; the ball index of a case picks its place in
        // downPins, so it must stay within 0 to 2.
        for (int b = 0; b < 3; ++b) waku->downPins.emplace_back(rig.Counter(2, Type::CenterAligned, "num_s_"));
        waku->SetDownPins(c.pins, c.ball, c.flag);
        EXPECT_EQ(waku->DisplayedMarks()[c.ball], c.mark);
    }
}

TEST(GameLimitNumbers, TimeReadsMinutesAndSecondsTruncated) {
    struct Case {
        float seconds;
        int shown;
    };
    // The digits are minutes * 100 + seconds: 125.7 s is 2 min 5 s, so 205. Fractions are dropped,
    // which keeps 59.99 at 59 instead of rounding it up to a full minute, 100.
    for (Case c : {Case{125.7f, 205}, Case{59.99f, 59}, Case{60.0f, 100}, Case{0.7f, 0}, Case{600.0f, 1000}})
        EXPECT_EQ(game::GameLimitNumbers::TimeDigits(c.seconds), c.shown) << c.seconds;
}

}  // namespace
