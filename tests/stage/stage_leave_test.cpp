// Leaving a stage: however the retry and exit buttons are pressed before the next frame, the
// stage changes scene once and the retry is charged once.
#include "stage_fixture.h"

using namespace stage_test;

namespace {

struct LeaveCase {
    const char* what;
    std::vector<const char*> presses;  // in one frame
    int money;                         // after, from 100 with a cost of 30
    int retries;
    const char* scene;  // empty: the stage's own scene
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.what;
}

class LeavingTheStage : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingTheStage, ChangesSceneOnceAndChargesOnce) {
    const LeaveCase& c = GetParam();
    StageWorld s({});
    s.Frames(1);
    s.gm().SetMissionCost(30);
    s.gm().GetPlayerData().money = 100;
    for (const char* press : c.presses) {
        if (std::string(press) == "Restart") s.stage().Restart();
        else s.stage().GotoTitle();
    }
    s.Frames(1);
    const std::string scene = *c.scene ? c.scene : s.sceneName();
    EXPECT_EQ(s.gm().PlayerMoney(), c.money);
    EXPECT_EQ(s.gm().RetryCount(), c.retries);
    EXPECT_EQ(s.world().log().CountPart("LoadNextScene:"), 1);
    EXPECT_TRUE(s.world().log().Contains("LoadNextScene:" + scene));
}

INSTANTIATE_TEST_SUITE_P(
    Presses, LeavingTheStage,
    ::testing::Values(LeaveCase{"one retry", {"Restart"}, 70, 1, ""},
                      LeaveCase{"two retries", {"Restart", "Restart"}, 70, 1, ""},
                      LeaveCase{"exit then retry", {"GotoTitle", "Restart"}, 100, 0, "StageSelect"},
                      LeaveCase{"retry then exit", {"Restart", "GotoTitle"}, 70, 1, ""},
                      LeaveCase{"exit twice", {"GotoTitle", "GotoTitle"}, 100, 0, "StageSelect"}));

}  // namespace
