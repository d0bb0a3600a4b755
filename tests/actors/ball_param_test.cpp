// Ball slots: the data records, wear per throw and the all-or-nothing repair.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "actor_test_support.h"
#include "game/actors/ball_param.h"

using namespace engine;
using actortest::ActorWorld;
using game::BallParam;
using game::BallParamType;

namespace {

// The slot type has to be set between AddComponent and the step, because Start picks the record by
// it. The step advances the whole world, including slots made earlier.
BallParam* MakeSlot(ActorWorld& w, BallParamType slot) {
    auto& go = w->CreateGameObject(std::string("Ball") + game::BallParamTypeName(slot));
    auto* p = go.AddComponent<BallParam>();
    p->ballType = slot;
    w->Step(1.0f / 60);  // Start: record loaded, -1 life made full
    return p;
}

TEST(BallParam, TheThreeRecordsLoadAndAFreshSlotStartsFull) {
    ActorWorld w;
    for (auto slot : {BallParamType::Normal, BallParamType::Power, BallParamType::Aim}) {
        auto* p = MakeSlot(w, slot);
        EXPECT_EQ(p->MaxLife(), 10) << game::BallParamTypeName(slot);
        EXPECT_EQ(p->Life(), 10);
        EXPECT_EQ(p->GetRepairCost(), 0);
    }
    // The cost per life is designer data, so only its sign is checked. GetRepairCost above is the
    // total for the missing lives, hence 0 on a full slot whatever the price.
    EXPECT_GT(MakeSlot(w, BallParamType::Power)->RepairCost(), 0);
    EXPECT_GT(MakeSlot(w, BallParamType::Aim)->RepairCost(), 0);
    EXPECT_EQ(w.ErrorCount(), 0);
    EXPECT_TRUE(w.Logged("BallParam Start"));
}

TEST(BallParam, PowerAndAimWearOnePerThrowDownToZeroNormalAndTheTutorialNever) {
    ActorWorld w;
    auto* normal = MakeSlot(w, BallParamType::Normal);
    auto* power = MakeSlot(w, BallParamType::Power);
    auto* aim = MakeSlot(w, BallParamType::Aim);
    // Twelve throws against ten lives: the last two must leave the count at 0, not take it to -2.
    for (int i = 0; i < 12; ++i) {
        normal->Use();
        power->Use();
    }
    aim->Use();
    EXPECT_EQ(normal->Life(), 10);
    EXPECT_EQ(power->Life(), 0);
    EXPECT_EQ(aim->Life(), 9);
    EXPECT_TRUE(w.Logged("this ball is destoyed!"));
    aim->SetTutorial(true);
    for (int i = 0; i < 5; ++i) aim->Use();
    EXPECT_EQ(aim->Life(), 9);
}

TEST(BallParam, RepairIsAllOrNothing) {
    // The amounts are written for a price of 100 per life and scaled below to the price in the
    // record.
    struct Case {
        int life, money, cost, charged, lifeAfter;
    } cases[] = {
        {7, 250, 100, 0, 7},     // 2 of 3 affordable: nothing
        {7, 300, 100, 300, 10},  // exactly enough
        {7, 999, 100, 300, 10},  // never more than the missing lives
        {10, 500, 100, 0, 10},   // nothing missing
        {0, 0, 100, 0, 0},
    };
    for (auto& c : cases) {
        ActorWorld w;
        auto* p = MakeSlot(w, BallParamType::Power);
        int life = c.life;
        // From here on the slot works on this local variable, so the effect of Repair is read back
        // through life. Binding comes after MakeSlot, so Start has already run on the slot's own
        // count.
        p->BindLife(life);
        // The record's cost is data; check the rule against the designer's value.
        int perLife = p->RepairCost();
        // Multiplying before dividing keeps the part of a life that the first case needs. At a
        // price of 30, 250 becomes 250 * 30 / 100 = 75, short of the 90 for three lives, so
        // nothing is charged; the exact case becomes 90 and is charged in full.
        int money = c.money * perLife / c.cost;
        EXPECT_EQ(p->Repair(money), c.charged * perLife / c.cost) << c.life << " " << c.money;
        EXPECT_EQ(life, c.lifeAfter);
    }
}

TEST(BallParam, TutorialRepairAndSubLife) {
    ActorWorld w;
    auto* p = MakeSlot(w, BallParamType::Aim);
    p->TutorialSubLife(4);
    EXPECT_EQ(p->Life(), 6);
    EXPECT_EQ(p->GetRepairCost(), 4 * p->RepairCost());
    // TutorialRepair takes no money and returns the number of lives restored, not a price.
    EXPECT_EQ(p->TutorialRepair(), 4);
    EXPECT_EQ(p->Life(), 10);
}

TEST(BallParamExcelData, AMissingOrBadRecordNamesTheFileAndFallsBack) {
    ActorWorld w;
    // The process id keeps test processes running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("strike-actors-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Data/Ball");
    // One value is a number out of range and the other has the wrong type, so both fallbacks are
    // tried: 10 lives and a cost of 0. The unnamed stream closes at the end of the statement, so
    // the file is complete before Load reads it.
    std::ofstream(dir / "Data/Ball/PowerBall.json") << R"({"_MaxLife": -3, "_RepairCost": "x"})";
    // This directory becomes the only root, which is what makes the Aim record missing further
    // down.
    w->assets().SetRoots({dir});
    auto power = game::BallParamExcelData::Load(w->assets(), BallParamType::Power);
    EXPECT_EQ(power->MaxLife(), 10);
    EXPECT_EQ(power->RepairCost(), 0);
    EXPECT_TRUE(w.Logged("Data/Ball/PowerBall.json"));
    EXPECT_TRUE(w.Logged("_RepairCost"));
    // Without this, the check for the Aim path could be met by a message from the first Load.
    w->log().ClearCaptured();
    auto aim = game::BallParamExcelData::Load(w->assets(), BallParamType::Aim);
    EXPECT_EQ(aim->MaxLife(), 10);
    EXPECT_TRUE(w.Logged("Data/Ball/AimBall"));
    std::filesystem::remove_all(dir);
}

}  // namespace
