// Stage records: found from the scene name, the class chosen from the stage id when none is,
// the fallback record, bad data, and the shipped records themselves.
#include "game/core/game_manager.h"
#include "game/core/stage_excel_data.h"
#include "gamecore_support.h"

using namespace game;
using gctest::MakeWorld;
using gctest::Scratch;

namespace {

// Builds a small valid record whose clear score serves as a mark, so a test can tell which file
// was loaded.
std::string Record(int clearScore) {
    return R"({"_LimitType": "Frame", "_FrameLimit": 10, "_ClearType": "Score", "_ClearScore": )" +
           std::to_string(clearScore) + "}";
}

// One scene name with the class set before the lookup and the state expected after it.
// ClassType::Num as "before" stands for no class chosen yet.
struct LookupCase {
    const char* scene;
    ClassType before;
    ClassType after;
    int clearScore;  // tells which record was loaded (100 = the fallback)
    bool loadError;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages; without
// it the struct would be printed as raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.scene << " from class " << int(c.before);
}

// The fixture holds no state; TEST_P needs a class that carries the parameter type.
class StageLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(StageLookup, FindsTheRecordAndTheClass) {
    const auto c = GetParam();
    Scratch s;
    s.WriteAsset("Stage/StageInfo205.json", Record(205));
    // Marked 7 and not 0, because 0 is what a record without a usable score reports and the two
    // could not be told apart.
    s.WriteAsset("Stage/StageInfo000.json", Record(7));
    s.WriteAsset("Stage/StageInfo100.json", Record(100));
    auto w = MakeWorld(s);
    ASSERT_TRUE(gctest::LoadSystemScene(*w));
    GameManager* gm = GameManager::Instance(*w);
    gm->SetClassType(c.before);
    // Setup messages are dropped so that the load error check below sees the lookup alone.
    w->log().ClearCaptured();

    auto rec = StageExcelData::LoadForScene(*w, c.scene, gm);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->ClearScore(), c.clearScore);
    EXPECT_EQ(gm->GetClassType(), c.after);
    // The scene name is handed to the game manager unchanged, also when the record itself is the
    // fallback.
    EXPECT_EQ(gm->NextSceneName(), c.scene);
    // Comparing with c.loadError checks both ways: the message must appear on a fallback and must
    // be absent on a normal load.
    EXPECT_EQ(w->log().Contains(std::string("StageInfo.xls Load Error = ") + c.scene), c.loadError)
        << gctest::Dump(w->log());
    // The expected mission number is worked out from the class the lookup leaves behind, not the
    // one it started with.
    EXPECT_TRUE(w->log().Contains("GetMissionNo" + std::to_string(GameManager::GetMissionNo(c.after, 0))));
}

// The first of the three digits picks the class, but only when none is set: 205 gives UpDown, yet
// a chosen Special stays. Stage399 has no record and still gets Special from its 3. Stage999 has
// no class for 9, and Stage2x5 has no three-digit id, so both end as Flat. The id is also found
// inside a longer name, as in MyStage205b.
INSTANTIATE_TEST_SUITE_P(
    Scenes, StageLookup,
    ::testing::Values(LookupCase{"Stage205", ClassType::Num, ClassType::UpDown, 205, false},
                      LookupCase{"Stage000", ClassType::Num, ClassType::Flat, 7, false},
                      LookupCase{"Stage205", ClassType::Special, ClassType::Special, 205, false},
                      LookupCase{"Stage2x5", ClassType::Num, ClassType::Flat, 100, true},
                      LookupCase{"Stage399", ClassType::Num, ClassType::Special, 100, true},
                      LookupCase{"Stage999", ClassType::Num, ClassType::Flat, 100, true},
                      LookupCase{"MyStage205b", ClassType::Num, ClassType::UpDown, 205, false},
                      LookupCase{"Title", ClassType::Flat, ClassType::Flat, 100, true}));

TEST(StageRecord, StarTablesIgnoreIndicesPastNone) {
    StageExcelData rec;
    rec.SetResultTimeLimit(2, 45.0f);
    // The tables have four slots, 0 to 3. Index 4 is ignored on writing and reads as 0, so a rank
    // out of range cannot touch a neighbouring field.
    rec.SetResultFrameLimit(4, 99);
    EXPECT_FLOAT_EQ(rec.GetResultTimeLimit(2), 45.0f);
    EXPECT_FLOAT_EQ(rec.GetResultTimeLimit(4), 0.0f);
    EXPECT_EQ(rec.GetResultFrameLimit(4), 0);
    EXPECT_EQ(rec._ResultFrameLimit, (std::array<int, 4>{0, 0, 0, 0}));
    ClearReward reward;
    reward.SetBonusCoin(1, 50);
    // The same rule for the coins: index 5 leaves the array at {0, 50, 0, 0}.
    reward.SetBonusCoin(5, 100);
    EXPECT_EQ(reward.bonusCoin, (std::array<int, 4>{0, 50, 0, 0}));
    EXPECT_EQ(reward.GetBonusCoin(5), 0);
    EXPECT_EQ(rec.LeaderboardIDFor(engine::PlatformKind::Android), rec._LeaderBoardID_Android);
}

TEST(StageRecord, BadFieldsAreNamedAndMalformedFilesFallBack) {
    Scratch s;
    // Five different faults in one file: an unknown limit type, a frame limit above 10, text in
    // place of a number, a list that is too short and an unknown field. The valid _TimeLimit among
    // them must still be read.
    s.WriteAsset("Stage/StageInfo150.json",
                 R"({"_LimitType": "Sideways", "_FrameLimit": 12, "_ClearScore": "lots", "_TimeLimit": 30,
                     "_ResultFrameLimit": [1, 2], "_Extra": 1})");
    s.WriteAsset("Stage/StageInfo151.json", R"({"_LimitType": "Frame", )");
    auto w = MakeWorld(s);
    auto rec = StageExcelData::LoadAsset(*w, "Stage/StageInfo150");
    ASSERT_NE(rec, nullptr);
    EXPECT_FLOAT_EQ(rec->TimeLimit(), 30.0f);
    // A bad field does not reject the record: the limit type stays Frame, the 12 frames read as 10
    // and the score reads as 0.
    EXPECT_EQ(rec->GetLimitType(), LimitType::Frame);
    EXPECT_EQ(rec->FrameLimit(), 10);
    EXPECT_EQ(rec->ClearScore(), 0);
    for (const char* field :
         {"'_LimitType'", "'_FrameLimit'", "'_ClearScore'", "'_ResultFrameLimit'", "'_Extra'"})
        EXPECT_TRUE(w->log().ContainsPart(std::string("Stage/StageInfo150.json: ")) &&
                    w->log().ContainsPart(field))
            << field << "\n"
            << gctest::Dump(w->log());

    w->log().ClearCaptured();
    // The JSON breaks off after its first field. The caller still gets a record and two log lines,
    // one naming the scene and one the file. A null game manager is accepted, so the lookup must
    // cope without a class to read or set.
    auto fallback = StageExcelData::LoadForScene(*w, "Stage151", nullptr);
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(w->log().Contains("StageInfo.xls Load Error = Stage151"));
    EXPECT_TRUE(w->log().ContainsPart("Stage/StageInfo151.json: malformed JSON"));
}

// A star table out of order would give a worse result the better rank: the load names the file
// and the field and sorts the table, so three stars ask the most again.
TEST(StageRecord, StarThresholdsOutOfOrderAreNamedAndSorted) {
    struct OrderCase {
        const char* record;
        // Null means the table is in order and the load must log no error at all.
        const char* line;
        int star;         // a rank to read back after the load
        float threshold;  // what it must hold then
    };
    // Only the first three entries are thresholds. Frame scores sort downwards, [150, 200, 100] to
    // [200, 150, 100], so rank 0 holds 200. Times and strokes sort upwards: [30, 45, 20] becomes
    // [20, 30, 45] with 20 at rank 0, and [3, 8, 5] becomes [3, 5, 8] with 8 at rank 2.
    const OrderCase cases[] = {
        {R"({"_LimitType": "Frame", "_FrameLimit": 10, "_ResultFrameLimit": [150, 200, 100, 0]})",
         "field '_ResultFrameLimit': star thresholds [150, 200, 100] are out of order", 0, 200},
        {R"({"_LimitType": "Time", "_TimeLimit": 60, "_ResultTimeLimit": [30, 45, 20, 0]})",
         "field '_ResultTimeLimit': star thresholds [30, 45, 20] are out of order", 0, 20},
        {R"({"_LimitType": "Stroke", "_StrokeLimit": 8, "_ResultStrokeLimit": [3, 8, 5, 0]})",
         "field '_ResultStrokeLimit': star thresholds [3, 8, 5] are out of order", 2, 8},
        // Equal thresholds are in order; the tables of the other limits are not read.
        {R"({"_LimitType": "Stroke", "_StrokeLimit": 8, "_ResultStrokeLimit": [4, 4, 8, 0],
             "_ResultFrameLimit": [1, 2, 3, 0]})",
         nullptr, 1, 4},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.record);
        Scratch s;
        s.WriteAsset("Stage/StageInfo152.json", c.record);
        auto w = MakeWorld(s);
        auto rec = StageExcelData::LoadAsset(*w, "Stage/StageInfo152");
        ASSERT_NE(rec, nullptr);
        if (c.line) {
            EXPECT_TRUE(w->log().ContainsPart(std::string("Stage/StageInfo152.json: ") + c.line)) << gctest::Dump(w->log());
        } else {
            EXPECT_EQ(w->log().ErrorCount(), 0) << gctest::Dump(w->log());
        }
        // Reads the table that belongs to the record's limit type and turns it into a float, so
        // one threshold field serves all three kinds.
        const float got = rec->GetLimitType() == LimitType::Frame  ? float(rec->GetResultFrameLimit(c.star))
                          : rec->GetLimitType() == LimitType::Time ? rec->GetResultTimeLimit(c.star)
                                                                   : float(rec->GetResultStrokeLimit(c.star));
        EXPECT_FLOAT_EQ(got, c.threshold);
    }
}

// The records the game ships: they load cleanly and their numbers make sense for the stage.
TEST(StageRecord, ShippedRecordsAreConsistent) {
    Scratch s;
    auto w = MakeWorld(s);
    int count = 0;
    // Indexed by the enum values, one slot per limit type and clear type. A new enum value needs a
    // larger array here, or the writes below run past the end.
    bool limits[3] = {}, clears[4] = {};
    // Walks the source folder but loads each record by its stem, the way the game does. Every
    // entry in that folder must therefore be a stage record.
    for (auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(STRIKE_SOURCE_ASSETS) / "Stage")) {
        std::string stem = e.path().stem().string();
        SCOPED_TRACE(stem);
        auto rec = StageExcelData::LoadAsset(*w, "Stage/" + stem);
        ASSERT_NE(rec, nullptr);
        ++count;
        limits[int(rec->GetLimitType())] = true;
        clears[int(rec->GetClearType())] = true;
        switch (rec->GetLimitType()) {
            case LimitType::Frame:
                EXPECT_GE(rec->FrameLimit(), 1);
                EXPECT_LE(rec->FrameLimit(), 10);
                // A bowling frame is worth at most 30, so 10 frames allow 300; a higher three-star
                // score could not be reached.
                EXPECT_LE(rec->GetResultFrameLimit(0), 30 * rec->FrameLimit());  // reachable
                EXPECT_GE(rec->GetResultFrameLimit(0), rec->GetResultFrameLimit(1));
                EXPECT_GE(rec->GetResultFrameLimit(1), rec->GetResultFrameLimit(2));
                break;
            case LimitType::Time:
                EXPECT_GT(rec->TimeLimit(), 0);
                // Less time is better, so the thresholds rise from three stars to one, and even
                // the last must fit within the time limit.
                EXPECT_LE(rec->GetResultTimeLimit(0), rec->GetResultTimeLimit(1));
                EXPECT_LE(rec->GetResultTimeLimit(1), rec->GetResultTimeLimit(2));
                EXPECT_LE(rec->GetResultTimeLimit(2), rec->TimeLimit());
                break;
            // Strokes are the remaining limit type and follow the same rule as time: fewer is
            // better.
            default:
                EXPECT_GT(rec->StrokeLimit(), 0);
                EXPECT_LE(rec->GetResultStrokeLimit(0), rec->GetResultStrokeLimit(1));
                EXPECT_LE(rec->GetResultStrokeLimit(1), rec->GetResultStrokeLimit(2));
                EXPECT_LE(rec->GetResultStrokeLimit(2), rec->StrokeLimit());
        }
        // Index 0 is the best rank, so the bonus may not grow towards the lower ranks, and no
        // stars earn nothing.
        EXPECT_GE(rec->GetClearReward().GetBonusCoin(0), rec->GetClearReward().GetBonusCoin(1));
        EXPECT_GE(rec->GetClearReward().GetBonusCoin(1), rec->GetClearReward().GetBonusCoin(2));
        EXPECT_EQ(rec->GetClearReward().GetBonusCoin(3), 0);
    }
    EXPECT_EQ(w->log().ErrorCount(), 0) << gctest::Dump(w->log());
    // Guards against a folder that is nearly empty, where the loop would have little to check.
    EXPECT_GE(count, 5);
    for (bool b : limits) EXPECT_TRUE(b) << "every limit type has a record";
    for (bool b : clears) EXPECT_TRUE(b) << "every clear type has a record";
    // Nothing was written to the scratch assets, so the fallback record has to come from the
    // shipped ones.
    EXPECT_TRUE(w->assets().Exists("Stage/StageInfo100", {".json"}));
}

}  // namespace
