// The course select as a player uses it: pages of three windows, what each window shows, the
// always-open first courses, paying for a course and what the stage is told about the course it
// releases, and the course list's bad input.
#include <gtest/gtest.h>
#include <fmt/format.h>

#include "game/core/analytics_service.h"
#include "game/hud/number_counter.h"
#include "game/menus/course_select.h"
#include "game/menus/stage_select_manager.h"
#include "menus_support.h"

using menustest::MenuWorld;

namespace {

// Writes one course as JSON; doubled braces are fmt's way to print a single one. The scene number
// doubles as the sprite number, and an unlockId of -1 releases nothing. Extra fields go last and
// may repeat a key, in which case the later value is the one expected to count.
std::string Course(const std::string& scene, int cost = 10, int unlockId = -1, const char* unlockClass = "Flat",
                   const std::string& extra = "") {
    return fmt::format(R"({{"sceneNum": "{}", "spriteNum": "{}", "missionCost": {}, "unlockStageID": {},
                          "unLockClass": "{}"{}}})",
                       scene, scene, cost, unlockId, unlockClass, extra.empty() ? "" : ", " + extra);
}

// Builds the whole course list with one array for each class. A class left out becomes an empty
// array, so its key is still present.
std::string List(const std::vector<std::string>& flat, const std::vector<std::string>& updown = {},
                 const std::vector<std::string>& special = {}) {
    auto join = [](const std::vector<std::string>& v) {
        std::string s;
        for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + v[i];
        return "[" + s + "]";
    };
    return R"({"_FlatCourseInfos": )" + join(flat) + R"(, "_UpdownCourseInfos": )" + join(updown) +
           R"(, "_SpecialCourseInfos": )" + join(special) + "}";
}

// Seven Flat courses on scenes 101..107, each releasing the next.
void SevenCourses(MenuWorld& m) {
    // Course i runs on scene 101 + i, costs 10 x i and releases course i + 1, so course 2 costs 20
    // and releases course 3. The last one releases nothing.
    std::vector<std::string> flat;
    for (int i = 0; i < 7; ++i) {
        const std::string scene = std::to_string(101 + i);
        // Written for every course, because a course whose scene does not exist is reported and
        // stays locked.
        m.WriteStageScene("Stage" + scene);
        flat.push_back(Course(scene, 10 * i, i < 6 ? i + 1 : -1));
    }
    m.WriteAsset("Data/CourseSelectInfo.json", List(flat));
}

// Usable only once the StageSelect scene is loaded, since the object is dereferenced without a
// check.
game::CourseSelect& Select(MenuWorld& m) {
    return *m.Obj("CourseSelect")->GetComponent<game::CourseSelect>();
}

// Here k is the window's place on the current page, 0 to 2, not the course's number. The manager
// is looked up on each call, so the result is right after the scene has been loaded again; do not
// keep the reference across a load.
game::CourseInfoWindow& Window(MenuWorld& m, int k) {
    return *m.world->FindObjectOfType<game::StageSelectManager>()
                ->courseSelect->windows[size_t(k)]
                .get();
}

}  // namespace

// Seven courses at three to a page make pages of 3, 3 and 1. The walk goes forward through all of
// them and then one step back.
TEST(CourseSelect, SevenCoursesMakeThreePagesWithTheRightButtons) {
    MenuWorld m;
    SevenCourses(m);
    m.Start();
    ASSERT_TRUE(m.Load("StageSelect"));
    m.Tap("ClassSelect/FlatButton");
    ASSERT_TRUE(m.Shown("CourseSelect"));
    EXPECT_FALSE(m.Shown("ClassSelect"));
    EXPECT_EQ(Select(m).mMaxPage, 3);
    struct PageCase {
        int windowsShown;
        bool prev, next;
        int firstNo;
    };
    // The first number on a page is 3 x page + 1, as the windows count courses from 1 while pages
    // count from 0: page 2 starts at 7.
    const PageCase pages[] = {{3, false, true, 1}, {3, true, true, 4}, {1, true, false, 7}};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(Select(m).mCurrentPage, p);
        int shown = 0;
        for (int k = 0; k < 3; ++k) shown += m.Shown("CourseSelect/Window" + std::to_string(k));
        EXPECT_EQ(shown, pages[p].windowsShown);
        EXPECT_EQ(m.Shown("CourseSelect/PrevPage"), pages[p].prev);
        EXPECT_EQ(m.Shown("CourseSelect/NextPage"), pages[p].next);
        EXPECT_EQ(Window(m, 0).ShownStageNo(), pages[p].firstNo);
        // The last page hides its next button, so there is nothing to tap there.
        if (p < 2) m.Tap("CourseSelect/NextPage");
    }
    m.Tap("CourseSelect/PrevPage");
    EXPECT_EQ(Select(m).mCurrentPage, 1);
    // The first event must be the choice of class, recorded before any page was turned.
    EXPECT_EQ(m.world->Get<game::AnalyticsService>()->Events().front(),
              (game::AnalyticsService::Event{"CourseSelect", "FlatCourse"}));
}

// Course numbers are kept from 0, so course 5 is on page 5 / 3 = 1, the one that holds courses 3
// to 5.
TEST(CourseSelect, BackFromAStageOpensThePageOfTheCourseJustPlayed) {
    MenuWorld m;
    SevenCourses(m);
    m.Start();
    ASSERT_TRUE(m.Load("StageSelect", 1));
    // Class and course are set between the two loads. The second load finds them and goes straight
    // to the course select, past the class select.
    m.Gm().SetClassType(game::ClassType::Flat);
    m.Gm().SetStageNo(5);
    ASSERT_TRUE(m.Load("StageSelect"));
    EXPECT_TRUE(m.Shown("CourseSelect"));
    EXPECT_FALSE(m.Shown("ClassSelect")) << m.Dump();
    EXPECT_EQ(Select(m).mCurrentPage, 1);
    // Backing out keeps the class and forgets the course.
    m.Tap("CourseSelect/BackButton");
    EXPECT_TRUE(m.Shown("ClassSelect"));
    // Course 0 is also what "no course" looks like here, so only the class tells that the player
    // has chosen something.
    EXPECT_EQ(m.Gm().StageNo(), 0);
    EXPECT_EQ(m.Gm().GetClassType(), game::ClassType::Flat);
}

TEST(CourseSelect, WindowsShowCostFreeMarkStarsClearIconAndLocks) {
    MenuWorld m;
    SevenCourses(m);  // course 0 is free, the others cost 10 x index
    m.Start();
    ASSERT_TRUE(m.Load("StageSelect", 1));
    // Course 1 is cleared with two stars and course 2 with none, while course 0 has no rank at
    // all. This tells a clear without stars from no clear: courses 0 and 2 both show no lit star,
    // but only course 2 has the clear icon.
    m.Gm().SetClearRank(game::ClassType::Flat, 1, 2);
    m.Gm().SetClearRank(game::ClassType::Flat, 2, 0);  // cleared without a star
    m.Tap("ClassSelect/FlatButton");
    // Counts the lit stars of a window by sprite name, so a star with any other sprite counts as
    // off.
    auto stars = [&](int k) {
        int on = 0;
        for (auto& s : Window(m, k).resultStarts) on += s->CurrentSprite() == "frame_star_on";
        return on;
    };
    EXPECT_TRUE(m.Shown("CourseSelect/Window0/Free"));
    EXPECT_FALSE(m.Shown("CourseSelect/Window0/Cost"));
    EXPECT_FALSE(m.Shown("CourseSelect/Window0/ClearIcon"));
    EXPECT_EQ(stars(0), 0);
    EXPECT_FALSE(m.Shown("CourseSelect/Window1/Free"));
    EXPECT_TRUE(m.Shown("CourseSelect/Window1/Cost"));
    EXPECT_EQ(Window(m, 1).ShownCost(), 10);
    // What the digits read on screen.
    auto digits = [](const engine::Ref<game::NumberCounterPort>& c) {
        // The window holds its counters through the port, and only the real NumberCounter can tell
        // what its digits read. Any other kind gives "none", which fails the comparison instead of
        // crashing.
        auto* n = dynamic_cast<game::NumberCounter*>(c.get());
        return n ? n->DisplayedText() : std::string("none");
    };
    EXPECT_EQ(digits(Window(m, 1).missionCost), "10");
    EXPECT_EQ(digits(Window(m, 2).stageNo), "3");
    EXPECT_EQ(digits(Select(m).coinNum), std::to_string(m.Gm().PlayerMoney()));
    // The mission in words, in the device's language: the English label with its numbers.
    EXPECT_TRUE(m.Shown("CourseSelect/Window0/LabelEn"));
    EXPECT_FALSE(m.Shown("CourseSelect/Window0/LabelJp"));
    EXPECT_TRUE(m.Shown("CourseSelect/Window0/LabelEn/LimitNum"));
    EXPECT_EQ(stars(1), 2);
    EXPECT_TRUE(m.Shown("CourseSelect/Window1/ClearIcon"));
    EXPECT_EQ(stars(2), 0);
    EXPECT_TRUE(m.Shown("CourseSelect/Window2/ClearIcon"));
    EXPECT_EQ(Window(m, 0).frameSprite->CurrentSprite(), "frame_flat");
    EXPECT_EQ(Window(m, 1).courseMap->CurrentSprite(), "samune_course_102");
    EXPECT_EQ(Window(m, 1).pin->CurrentSprite(), "samune_pin_101");
    // The first three courses of every class open on a fresh save; the fourth does not.
    for (auto c : {game::ClassType::Flat, game::ClassType::UpDown, game::ClassType::Special})
        for (int s = 0; s < 3; ++s) EXPECT_TRUE(m.Gm().IsUnlockStage(c, s)) << int(c) << " " << s;
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Window(m, k).IsLocked());
    m.Tap("CourseSelect/NextPage");
    // The first window of the second page is course 3. Course 2 names it as its release and has a
    // clear rank, yet it is still locked: setting a rank does not by itself release the next
    // course.
    EXPECT_TRUE(Window(m, 0).IsLocked());
    // Touching a locked course does nothing.
    const int money = m.Gm().PlayerMoney();
    m.Tap("CourseSelect/Window0");
    m.Frames(2);
    EXPECT_EQ(m.world->activeSceneName(), "StageSelect");
    EXPECT_EQ(m.Gm().PlayerMoney(), money);
}

TEST(CourseSelect, AFreeCourseStartsWithoutTakingCoinsAndACostlyOneAsksForEnough) {
    MenuWorld m;
    SevenCourses(m);
    m.Start();
    ASSERT_TRUE(m.Load("StageSelect", 1));
    // Takes away all the coins there are and adds 19, whatever the save starts with. That is one
    // coin short of the 20 that course 2 costs.
    m.Gm().AddPlayerMoney(-m.Gm().PlayerMoney() + 19);  // 19 coins
    m.Tap("ClassSelect/FlatButton");
    m.Tap("CourseSelect/Window2");  // costs 20
    EXPECT_TRUE(m.Shown("CoinShortWindow"));
    EXPECT_EQ(m.Gm().PlayerMoney(), 19);
    m.Tap("CoinShortWindow/Button_OK");
    EXPECT_FALSE(m.Shown("CoinShortWindow"));
    m.Tap("CourseSelect/Window0");  // free
    // The new scene is in place only after a frame has run, so the scene name is checked after
    // this.
    m.Frames(1);
    EXPECT_EQ(m.world->activeSceneName(), "Stage101");
    EXPECT_EQ(m.Gm().PlayerMoney(), 19);
}

TEST(CourseSelect, StartingACourseRecordsTheCourseItReleasesFromAnyWindow) {
    // UpDown course 8 on scene 208 releases Special course 1, whose values are all distinct.
    MenuWorld m;
    std::vector<std::string> updown, special;
    // All twelve courses cost 5 and release the same Special course, so the released values must
    // come out alike whichever window is tapped. Only the scene, 200 + i, differs.
    for (int i = 0; i < 12; ++i) {
        const std::string scene = std::to_string(200 + i);
        m.WriteStageScene("Stage" + scene);
        updown.push_back(Course(scene, 5, 1, "Special"));
    }
    m.WriteStageScene("Stage301");
    // Two Special courses share scene 301, and the second is the one released. Its sprite number
    // is overridden with 399, so a mix-up between scene and sprite, or with the plain course 0,
    // would show in the checks.
    special = {Course("301"), Course("301", 77, -1, "Flat",
                                     R"("limitType": "Stroke", "limitNum": 7, "clearType": "Spare", "clearNum": 3,
                                        "isContinuityStrike": true, "spriteNum": "399")")};
    m.WriteAsset("Data/CourseSelectInfo.json", List({Course("301")}, updown, special));
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("window " + std::to_string(k));
        m.Start();
        ASSERT_TRUE(m.Load("StageSelect", 1));
        // Only the first three courses of a class are open on a fresh save, and this test needs
        // courses 6 to 8.
        for (int s = 0; s < 12; ++s) m.Gm().UnlockStage(game::ClassType::UpDown, s);
        m.Gm().SetClassType(game::ClassType::UpDown);
        // For k from 0 to 2 the course divided by 3 gives page 2, so the page stays the same and
        // window k holds course 6 + k.
        m.Gm().SetStageNo(6 + k);  // the page of courses 6..8
        ASSERT_TRUE(m.Load("StageSelect"));
        const int money = m.Gm().PlayerMoney();
        m.Tap("CourseSelect/Window" + std::to_string(k));
        m.Frames(1);
        EXPECT_EQ(m.world->activeSceneName(), "Stage" + std::to_string(206 + k));
        EXPECT_EQ(m.Gm().PlayerMoney(), money - 5);
        // The stage number counts from 0 but the mission name in the analytics from 1 with two
        // digits, so window 2 gives stage 8 and "Mission09".
        EXPECT_EQ(m.Gm().StageNo(), 6 + k);
        EXPECT_EQ(m.Gm().MissionCost(), 5);
        EXPECT_EQ(m.Gm().UnLockClass(), game::ClassType::Special);
        EXPECT_EQ(m.Gm().UnLockStageID(), 1);
        EXPECT_EQ(m.Gm().UnLockSpriteNum(), "399");
        EXPECT_EQ(m.Gm().UnLockMissionCost(), 77);
        EXPECT_EQ(m.Gm().UnLockLimitType(), game::LimitType::Stroke);
        EXPECT_EQ(m.Gm().UnLockLimitNum(), 7);
        EXPECT_EQ(m.Gm().UnLockClearType(), game::ClearType::Spare);
        EXPECT_EQ(m.Gm().UnLockClearNum(), 3);
        EXPECT_TRUE(m.Gm().IsUnLockContinuityStrike());
        const auto& events = m.world->Get<game::AnalyticsService>()->Events();
        // Must stop the test here, as back() on an empty list is undefined.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), (game::AnalyticsService::Event{"UpDownCourse", fmt::format("Mission{:02d}", 7 + k)}));
    }
    // Only the round for window 2 starts course 8, so its scene load and its event are each logged
    // once.
    EXPECT_EQ(m.LogCount("LoadNextScene:Stage208"), 1);
    EXPECT_EQ(m.LogCount("analytics: UpDownCourse / Mission09"), 1);
}

TEST(CourseSelectInfo, BadListsAreReportedAndMended) {
    struct BadCase {
        const char* name;
        std::string asset;  // empty: no asset at all
        const char* line;   // expected in the log
        bool loaded;
    };
    // All seventy use the same valid scene, so their number is the only thing wrong with the list.
    std::vector<std::string> seventy(70, Course("101"));
    // The first three leave no usable list and end in the same load error. The others still load:
    // the faulty course is locked, its release dropped or the list cut short, and the log names
    // the class and, where there is one, the course and field.
    const BadCase cases[] = {
        {"missing", "", "CourseSelectInfo.xls Load Error", false},
        {"malformed", "{ not json", "CourseSelectInfo.xls Load Error", false},
        {"a list of the wrong kind", R"({"_FlatCourseInfos": 3})", "CourseSelectInfo.xls Load Error", false},
        {"a course on a scene that does not exist", List({Course("101"), Course("199")}),
         "class Flat, course 1: field 'sceneNum': '199' names no scene Stage199; the course stays locked", true},
        {"a course whose stage record is missing", List({Course("101"), Course("198")}),
         "class Flat, course 1: field 'sceneNum': '198' has no stage record Stage/StageInfo198.json; the course stays "
         "locked",
         true},
        {"too many courses", List(seventy), "class Flat lists 70 courses; a class holds 64", true},
        {"a release past the list", List({Course("101", 10, 5)}),
         "class Flat, course 0: field 'unlockStageID': 5 is past the 1 courses of class Flat", true},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld m;
        m.WriteStageScene("Stage101");
        // The scene is written without its stage record, which is what the case with course 198
        // needs. Scene 199 is never written.
        m.WriteStageScene("Stage198", false);
        // An empty text stands for a missing asset: the game's own assets are copied in and the
        // course list is then taken out, so nothing else is lacking.
        if (c.asset.empty()) {
            m.CopyGameAssets();
            m.RemoveAsset("Data/CourseSelectInfo.json");
        } else {
            m.WriteAsset("Data/CourseSelectInfo.json", c.asset);
        }
        m.Start();
        ASSERT_TRUE(m.Load("StageSelect"));
        auto* manager = m.world->FindObjectOfType<game::StageSelectManager>();
        EXPECT_EQ(manager->CourseListLoaded(), c.loaded);
        EXPECT_GE(m.LogCount(c.line), 1) << m.Dump();
        if (!c.loaded) {
            // The class select stays with a word for the player instead of empty pages.
            EXPECT_TRUE(m.Shown("ClassSelect"));
            EXPECT_TRUE(m.Shown("LoadErrorWindow"));
            m.Tap("LoadErrorWindow/Button_OK");
            m.Tap("ClassSelect/FlatButton");
            EXPECT_FALSE(m.Shown("CourseSelect"));
            continue;
        }
        EXPECT_FALSE(m.Shown("LoadErrorWindow"));
        m.Tap("ClassSelect/FlatButton");
        // Seventy courses must come out as at most the 64 a class holds.
        EXPECT_LE(Select(m).mCurrentInfo.size(), 64u);
        // Made a std::string so that the comparisons below look at the text; comparing the bare
        // pointers would not.
        const std::string name = c.name;
        if (name == "a course on a scene that does not exist" || name == "a course whose stage record is missing") {
            EXPECT_TRUE(Window(m, 1).IsLocked());  // unlocked in the save, locked on screen
            m.Tap("CourseSelect/Window1");
            m.Frames(1);
            EXPECT_EQ(m.world->activeSceneName(), "StageSelect");
        }
        if (name == "a release past the list") {
            // Course 5 does not exist in a list of one, so the release is turned into -1, the
            // value for none.
            EXPECT_EQ(Select(m).mCurrentInfo[0].unlockStageID, -1);
        }
    }
}
