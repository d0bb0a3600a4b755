// The tutorial's sequencer, touch masks, pointers and steps through real frames: the pointer's
// path, touches dropped before the wait time, skipping to the closing windows, the ball slots'
// lives around the tutorial and the one save at its end, and the demonstrations' tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/actors/ball_param.h"
#include "game/core/game_manager.h"
#include "game/save/save_data.h"
#include "game/tutorial/attention_object.h"
#include "game/tutorial/full_screen_touch.h"
#include "game/tutorial/tutorial_gui_manager.h"
#include "game/tutorial/tutorial_stage_steps.h"
#include "game/tutorial/tutorial_throw_guide_steps.h"
#include "support/temp_assets.h"

using namespace game;
using engine::Vector3;

namespace {

constexpr float kDt = 0.05f;

// Members are destroyed in reverse order, so `scratch` must stay declared before `w`: the world
// goes first, and only then is the folder holding its saves removed.
struct TutorialWorld {
    testsupport::TempAssets scratch{"tutorial"};
    std::unique_ptr<engine::World> w;
    TutorialWorld() {
        engine::WorldConfig cfg;
        // The roots come from a default world, so Load can find the shipped "Prefab/System"
        // template while saves still go to the scratch folder.
        cfg.assetRoots = engine::World().assets().Roots();
        cfg.fixedClock = true;
        w = std::make_unique<engine::World>(cfg);
        w->log().SetCapture(true);
        w->log().SetStderrLevel(engine::LogLevel::None);
        std::filesystem::create_directories(scratch.dir() / "save");
        w->platform().dataDirectory = (scratch.dir() / "save").string() + "/";
    }
    // `objects` is a comma-separated run of JSON objects without the enclosing brackets. The
    // System template goes in front of them, and an empty string adds no comma, which keeps the
    // array valid.
    bool Load(const std::string& objects) {
        std::string doc = R"({"objects": [{"template": "Prefab/System"})" + (objects.empty() ? "" : "," + objects) + "]}";
        return w->LoadSceneFromJson(engine::Json::parse(doc), "tutorial test");
    }
    void Run(float seconds) {
        // Rounds to whole frames: 2.2 s is 44 steps of 0.05. Without the added half, a quotient
        // landing just under an integer would lose a frame.
        for (int i = int(seconds / kDt + 0.5f); i > 0; --i) w->Step(kDt);
    }
    template <class T>
    T* Get(const std::string& name) {
        // The tests below take a null from Find as "hidden", so this gives null for an inactive
        // object as well as for a missing one or a missing component.
        auto* go = w->Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    int Count(const std::string& needle) const {
        int n = 0;
        // Counts captured lines, not occurrences: a line holding the needle twice adds one. It
        // depends on the capture switched on in the constructor.
        for (auto& l : w->log().Captured()) n += l.text.find(needle) != std::string::npos;
        return n;
    }
    bool SaveWritten() const { return std::filesystem::exists(scratch.dir() / "save" / "player.dat"); }
    // Joins the save files in a fixed order so two snapshots can be compared as one string. A file
    // that does not exist adds nothing, so this also works before the first save.
    std::string SaveBytes() const {
        std::string all;
        for (const char* name : {"player.dat", "ball.dat", "stage.dat", "system.dat"}) {
            std::ifstream in(scratch.dir() / "save" / name, std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }
};

// A list of `n` plain windows, each with a "Window" child, and the skip button.
std::string Windows(int n) {
    // The result is a fragment for Load, with no leading comma, so callers can append more
    // objects. NextIcon starts at the top level, which lets a test see it move under a window.
    std::string s = R"({"name": "GameGUI", "children": [{"name": "SkipButton"}]}, {"name": "NextIcon"})";
    std::string list;
    for (int i = 0; i < n; ++i) {
        s += R"(, {"name": "W)" + std::to_string(i) +
             R"(", "components": [{"type": "Tutorial"}], "children": [{"name": "Window"}]})";
        // Builds the quoted names for AllWindows with a comma before all but the first: two
        // windows give "W0", "W1", and none gives an empty list.
        list += (i ? ", " : "") + std::string("\"W") + std::to_string(i) + "\"";
    }
    s += R"(, {"name": "Tutorial", "components": [{"type": "TutorialGUIManager", "nextIcon": "NextIcon",
            "ballParam": ["Slots/Normal", "Slots/Power", "Slots/Aim"], "AllWindows": [)" + list + "]}]}";
    // The slots match the ballParam order above, so index 1 is Power there. Power starts inactive,
    // which means a lookup by name would not reach it.
    s += R"(, {"name": "Slots", "children": [
          {"name": "Normal", "components": [{"type": "BallParam", "ballType": "Normal"}]},
          {"name": "Power", "active": false, "components": [{"type": "BallParam", "ballType": "Power"}]},
          {"name": "Aim", "components": [{"type": "BallParam", "ballType": "Aim"}]}]})";
    return s;
}

}  // namespace

// ---- pointer ------------------------------------------------------------------------------------

TEST(TutorialAttention, HopUpPingPongGoesOutAndBackOverFourSeconds) {
    TutorialWorld t;
    ASSERT_TRUE(t.Load(R"({"name": "Pointer", "transform": {"position": [10, 20, 0]},
        "components": [{"type": "AttentionObject", "loopType": "PingPong"}]})"));
    auto& tr = t.w->Find("Pointer")->transform();
    struct Row { float at; Vector3 pos; Vector3 scale; };
    // The pointer moves 40 units a second on each axis, right and down: x goes 10, 50, 90 in two
    // seconds and then returns through 50 to 10, while the z scale goes 1, 2, 3 and back.
    const Row rows[] = {{1, {50, -20, 0}, {1.5f, 1.5f, 2}},
                        {2, {90, -60, 0}, {2, 2, 3}},
                        {3, {50, -20, 0}, {1.5f, 1.5f, 2}},
                        {4, {10, 20, 0}, {1, 1, 1}}};
    float now = 0;
    for (const Row& r : rows) {
        // Rows hold absolute times but Run takes a duration, so only the gap since the previous
        // row is played.
        t.Run(r.at - now);
        now = r.at;
        // One frame of motion either side of a cycle end: within one frame's step (40 x 0.05).
        EXPECT_NEAR(tr.localPosition().x, r.pos.x, 2.01f) << "at " << r.at;
        EXPECT_NEAR(tr.localPosition().y, r.pos.y, 2.01f) << "at " << r.at;
        EXPECT_NEAR(tr.localScale().z, r.scale.z, 0.051f) << "at " << r.at;
    }
    EXPECT_FALSE(t.Get<AttentionObject>("Pointer")->StopFlg());
}

TEST(TutorialAttention, LoopTypeNoneStopsAfterOneCycleUntilRestarted) {
    TutorialWorld t;
    ASSERT_TRUE(t.Load(R"({"name": "Pointer", "components": [{"type": "AttentionObject", "attentionType": "SHAKE"}]})"));
    auto* a = t.Get<AttentionObject>("Pointer");
    auto& tr = t.w->Find("Pointer")->transform();
    // One cycle lasts 2 s and covers 40 x 2 = 80 units. The extra 0.2 s carries the run past the
    // end, where the pointer has to have stopped.
    t.Run(2.2f);
    EXPECT_TRUE(a->StopFlg());
    const float x = tr.localPosition().x;
    EXPECT_NEAR(x, 80, 2.01f);
    t.Run(3);
    EXPECT_TRUE(a->StopFlg());
    EXPECT_FLOAT_EQ(tr.localPosition().x, x) << "a stopped pointer stays put";
    a->ReStart();
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0) << "restart puts it back";
    // Half a cycle after the restart: 40 units from the start again, and still moving.
    t.Run(1);
    EXPECT_FALSE(a->StopFlg());
    EXPECT_NEAR(tr.localPosition().x, 40, 2.01f);
}

// ---- touch mask ---------------------------------------------------------------------------------

TEST(TutorialTouch, TouchesBeforeTheWaitTimeAreDropped) {
    TutorialWorld t;
    ASSERT_TRUE(t.Load(Windows(3) + R"(, {"name": "Mask", "components": [{"type": "Button", "hitBoxSize": [640, 1136]},
        {"type": "FullScreenTouch", "Object": "Tutorial", "Message": "TouchToNext"}]})"));
    t.Run(kDt);
    auto* mask = t.Get<FullScreenTouch>("Mask");
    auto* seq = TutorialGUIManager::Instance(*t.w);
    EXPECT_FALSE(mask->Touch()) << "at once: too early";
    // With the first frame this makes 2.05 s, just over the 2 s wait, so summed frame times that
    // fall slightly short do not matter.
    t.Run(2);
    EXPECT_TRUE(mask->Touch());
    EXPECT_EQ(seq->WindowCount(), 1);
    t.Run(1);
    EXPECT_FALSE(mask->Touch()) << "1 s after an accepted touch";
    EXPECT_EQ(seq->WindowCount(), 1);
    // Now 2.05 s after the accepted touch but only 1.05 s after the dropped one, so this also
    // shows that a dropped touch does not start the wait over.
    t.Run(1.05f);
    EXPECT_TRUE(mask->Touch()) << "2 s after the accepted touch";
    EXPECT_EQ(seq->WindowCount(), 2);
    EXPECT_EQ(t.Count("Decide"), 0) << "the sound is played, not logged as missing";
}

// ---- sequencer ----------------------------------------------------------------------------------

TEST(TutorialSequencer, SkipFromWindowThreeShowsWindowSeventeenWithoutTheSkipButton) {
    TutorialWorld t;
    ASSERT_TRUE(t.Load(Windows(19)));
    t.Run(kDt);
    auto* seq = TutorialGUIManager::Instance(*t.w);
    for (int i = 0; i < 3; ++i) seq->TouchToNext();
    ASSERT_EQ(seq->WindowCount(), 3);
    EXPECT_NE(t.w->Find("GameGUI/SkipButton"), nullptr);
    // Window 17 is the second to last of the 19, so after the skip one touch shows the last window
    // and the next one finishes.
    seq->SkipTutorilStart();
    EXPECT_EQ(seq->WindowCount(), 17);
    EXPECT_EQ(t.w->Find("W3"), nullptr) << "window 3 hidden";
    EXPECT_NE(t.w->Find("W17"), nullptr);
    EXPECT_EQ(t.w->Find("GameGUI/SkipButton"), nullptr);
    EXPECT_EQ(t.w->Find("NextIcon")->transform().parent(), &t.w->Find("W17")->transform().Find("Window")->transform())
        << "the next icon moves under the window's frame";
    seq->TouchToNext();
    EXPECT_FALSE(seq->IsFinished());
    seq->TouchToNext();
    EXPECT_TRUE(seq->IsFinished());
}

TEST(TutorialSequencer, ReachingWindowSeventeenHidesTheSkipButton) {
    TutorialWorld t;
    ASSERT_TRUE(t.Load(Windows(19)));
    t.Run(kDt);
    auto* seq = TutorialGUIManager::Instance(*t.w);
    // Reaches window 16 by touches alone, the last one with the button still shown; the next touch
    // must hide it without any skip being called.
    for (int i = 0; i < 16; ++i) seq->TouchToNext();
    EXPECT_NE(t.w->Find("GameGUI/SkipButton"), nullptr);
    seq->TouchToNext();
    EXPECT_EQ(seq->WindowCount(), 17);
    EXPECT_EQ(t.w->Find("GameGUI/SkipButton"), nullptr);
}

// A slot at 4 of its lives is full during the tutorial and at 4 again after it; nothing is saved
// while it runs, and the one save at the end holds the played flag and the old lives.
TEST(TutorialSequencer, TheEndGivesBackTheLivesAndSavesOnce) {
    TutorialWorld t;
    ASSERT_TRUE(t.Load(Windows(3)));
    auto* gm = t.w->FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    // The scene name and the worn life are both set before the first frame, so the tutorial starts
    // with them in place and has something to fill up and give back.
    gm->SetNextSceneName("Stage000");
    gm->PowerBallInfo().life = 4;
    t.Run(0.2f);
    ASSERT_TRUE(gm->IsTutorial());
    // The Power slot starts hidden, as the ball holder has it: it is never started on its own.
    BallParam* power = TutorialGUIManager::Instance(*t.w)->ballParam[1].get();
    ASSERT_NE(power, nullptr);
    const int maxLife = power->MaxLife();
    // A maximum of 4 or less would make the refill invisible and the checks below meaningless.
    ASSERT_GT(maxLife, 4);
    EXPECT_EQ(power->Life(), maxLife);
    // RepairNum holds what was added to each slot, by the same index as ballParam; taking it off
    // the full count gives the old 4 again.
    EXPECT_EQ(TutorialGUIManager::Instance(*t.w)->RepairNum()[1], maxLife - 4);
    // Taken before the explicit Save, so the comparison holds whether or not any save file exists
    // yet.
    const std::string before = t.SaveBytes();
    gm->Save();
    EXPECT_EQ(t.SaveBytes(), before) << "no file changes while the tutorial runs";
    auto* seq = TutorialGUIManager::Instance(*t.w);
    // Three windows, three touches: the third goes past the last window and ends the tutorial, and
    // the checks below need no further frame.
    for (int i = 0; i < 3; ++i) seq->TouchToNext();
    EXPECT_TRUE(seq->IsFinished());
    EXPECT_FALSE(gm->IsTutorial());
    EXPECT_TRUE(gm->IsTutorialPlayed());
    EXPECT_EQ(gm->GetClassType(), ClassType::Num);
    EXPECT_EQ(power->Life(), 4);
    EXPECT_TRUE(t.SaveWritten());
    // Read back what was written.
    engine::World fresh;
    // A second world on the same folder reads the files themselves, so values that only live in
    // the running manager cannot satisfy the checks.
    fresh.platform().dataDirectory = t.w->platform().dataDirectory;
    SaveData data(fresh.log(), GameManager::SaveLocationFor(fresh));
    data.Load();
    EXPECT_TRUE(data.playerData.isTutorialPlayed);
    EXPECT_EQ(data.powerBallInfo.life, 4);
}

TEST(TutorialSequencer, TooFewWindowsToSkipToEndTheTutorialCleanly) {
    {
        // Each block has its own world and so its own captured log, which lets the counts start
        // from zero.
        TutorialWorld t;
        ASSERT_TRUE(t.Load(Windows(1)));
        t.Run(kDt);
        auto* seq = TutorialGUIManager::Instance(*t.w);
        ASSERT_NE(seq, nullptr);
        seq->SkipTutorilStart();
        EXPECT_TRUE(seq->IsFinished());
        EXPECT_EQ(t.Count("fewer than two windows"), 1);
        // The scene change is looked for one frame after the skip has finished the tutorial.
        t.Run(kDt);
        EXPECT_EQ(t.Count("LoadNextScene:StageSelect"), 1);
    }
    {
        TutorialWorld t;
        ASSERT_TRUE(t.Load(Windows(0)));
        // With no windows there is nothing to touch or skip: the first frame alone has to report
        // the empty list and leave for stage select.
        t.Run(kDt);
        EXPECT_EQ(t.Count("AllWindows is empty"), 1);
        EXPECT_EQ(t.Count("LoadNextScene:StageSelect"), 1);
    }
}

// ---- steps --------------------------------------------------------------------------------------

TEST(TutorialSteps, ThrowDirectTurnsZeroHalfMinusHalfZero) {
    struct Row { int no; float t; float angle; };
    // With a full angle of 60, segment 0 turns from 0 to 30, segment 1 from 30 to -30 and segment
    // 2 back to 0. Each segment starts where the one before ended, so the aim does not jump, and a
    // number past the last gives 0.
    const Row rows[] = {{0, 0, 0}, {0, 1, 30}, {1, 0, 30}, {1, 0.5f, 0}, {1, 1, -30}, {2, 0, -30}, {2, 1, 0}, {3, 0.5f, 0}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(TutorialThrowDirect::TurnAngle(r.no, r.t, 60), r.angle) << r.no << " at " << r.t;
}

TEST(TutorialSteps, ThrowPowerGrowsFromHalfToFullInSegmentOne) {
    TutorialWorld t;
    ASSERT_TRUE(t.Load(R"({"name": "A"}, {"name": "B", "transform": {"position": [0, -100, 0]}},
        {"name": "Cursor"}, {"name": "Step", "components": [{"type": "TutorialThrowPower", "cursor": "Cursor",
         "movePoint": [{"moveTime": 1, "beforePoint": "A", "afterPoint": "B"}, {"moveTime": 1, "beforePoint": "A", "afterPoint": "B"}]}]})"));
    auto* step = t.Get<TutorialThrowPower>("Step");
    // The loops step frame by frame until the segment number changes, so the checks are timed from
    // the real change and not from an assumed time.
    t.Run(1.0f);
    while (step->NoCount() == 0) t.Run(kDt);
    t.Run(kDt);  // the first frame of segment 1
    // Power follows 0.5 + 0.5 x progress. One 0.05 s frame adds 0.025, so the 0.03 tolerance
    // allows a single frame either way; after 0.9 s more, progress is 0.95 and the power 0.975.
    EXPECT_NEAR(step->ShownPower(), 0.5f, 0.03f);
    t.Run(0.9f);
    EXPECT_NEAR(step->ShownPower(), 0.975f, 0.03f);
    while (step->NoCount() == 1) t.Run(kDt);
    t.Run(kDt);
    EXPECT_EQ(step->ShownPower(), 0.0f) << "segment 0 hides the guide again";
}

TEST(TutorialSteps, EndLeavesItsObjectsHiddenWhileOthersShowThemAgain) {
    TutorialWorld t;
    ASSERT_TRUE(t.Load(R"({"name": "HiddenByEnd"}, {"name": "HiddenByStart"},
        {"name": "EndStep", "components": [{"type": "TutorialEnd", "vanishiObj": ["HiddenByEnd"]}]},
        {"name": "StartStep", "components": [{"type": "TutorialStart", "vanishiObj": ["HiddenByStart"]}]})"));
    // Both steps hide their objects in the first frame; the same "End" message then separates
    // them, as only the TutorialStart step brings its object back.
    t.Run(kDt);
    EXPECT_EQ(t.w->Find("HiddenByEnd"), nullptr);
    EXPECT_EQ(t.w->Find("HiddenByStart"), nullptr);
    t.w->SendMessage(*t.w->Find("EndStep"), "End");
    t.w->SendMessage(*t.w->Find("StartStep"), "End");
    EXPECT_EQ(t.w->Find("HiddenByEnd"), nullptr);
    EXPECT_NE(t.w->Find("HiddenByStart"), nullptr);
}

TEST(TutorialSteps, AShortSegmentListRunsWhatItHasWithOneError) {
    TutorialWorld t;
    ASSERT_TRUE(t.Load(R"({"name": "A"}, {"name": "B", "transform": {"position": [100, 0, 0]}}, {"name": "Cursor"},
        {"name": "Direct", "components": [{"type": "TutorialThrowDirect", "cursor": "Cursor",
         "movePoint": [{"moveTime": 0.5, "beforePoint": "A", "afterPoint": "B"}]}]})"));
    // Six times the length of the only segment, so an error logged on every pass would be counted
    // more than once.
    t.Run(3);
    EXPECT_EQ(t.Count("TutorialThrowDirect 'Direct': 1 movePoint segments, its demonstration needs 3"), 1);
    auto& cursor = t.w->Find("Cursor")->transform();
    // The cursor has to stay on the stretch from A at 0 to B at 100, even though two of the three
    // segments are absent.
    EXPECT_GE(cursor.localPosition().x, 0);
    EXPECT_LE(cursor.localPosition().x, 100);
}
