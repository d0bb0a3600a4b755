// The result screen through real stage ends: stars, the clear rank and play count on disk, OK with
// the bonus and release windows, the way out, the leaderboard report, the frame figures' layout.
#include "stage_fixture.h"

#include "engine/core/game_object.h"
#include "engine/gui/sprite.h"
#include "engine/gui/text_mesh.h"
#include "game/hud/result_frame_score.h"
#include "game/menus/course_label.h"
#include "game/menus/mission_open_window.h"
#include "game/save/save_data.h"
#include "game/social/social_manager.h"

namespace stage_test {
namespace {

// The platform game service, signed in or not, noting the scores it is sent.
struct RecordingService : engine::GameService {
    // Must be set before a score is reported, because ReportScore dereferences it to reach the
    // log.
    engine::World* world = nullptr;
    bool signedIn = false;
    // Completes inside the call, so a test can check Authenticated straight after LogIn without
    // stepping a frame.
    void Authenticate(Done done) override {
        signedIn = true;
        done(true);
    }
    void SignOut() override { signedIn = false; }
    bool IsSignedIn() const override { return signedIn; }
    std::string PlayerName() const override { return signedIn ? "bot" : ""; }
    void ReportScore(const std::string& id, int64_t score, Done done) override {
        Record(*world, "ReportScore(" + id + "," + std::to_string(score) + ")");
        done(true);
    }
    void ReportProgress(const std::string&, double, Done done) override { done(true); }
    void IncrementAchievement(const std::string&, int, Done done) override { done(true); }
    void ShowLeaderboardUI() override {}
    void ShowAchievementsUI() override {}
};

// The service is handed over before LogIn so that the sign-in goes to it. With signIn false no
// sign-in is ever started, and the manager stays signed out.
SocialManager* Social(StageWorld& s, bool signIn) {
    auto* social = s.world().CreateGameObject("Social").AddComponent<SocialManager>();
    auto service = std::make_unique<RecordingService>();
    service->world = &s.world();
    social->SetService(std::move(service));
    if (signIn) social->LogIn();
    return social;
}

// A stroke stage won by the first strike: a strike on throw n gives the rank of n strokes.
StageRecord StrikeStage() {
    StageRecord r;
    r.limit = LimitType::Stroke;
    r.strokeLimit = 4;
    r.clear = ClearType::Strike;
    r.clearScore = 1;
    // Stars and bonus share the rank as index. A strike on throw 2 matches entry 1, which gives
    // rank 1, two stars and 200 coins. One on throw 4 matches none of the three limits, so it
    // clears the stage with no stars and no bonus.
    r.strokeStars = {1, 2, 3, 0};
    r.bonus = {300, 200, 100, 0};
    return r;
}

// The screen's widgets as a scene would give them.
struct ResultWidgets {
    std::vector<engine::Sprite*> stars;
    engine::GameObject* bonusWindow = nullptr;
    RecCounter* bonusCoin = nullptr;
    engine::Sprite* bonusSprite = nullptr;
    engine::Sprite* classSprite = nullptr;
    MissionOpenWindow* release = nullptr;
    engine::TextMesh* releaseText = nullptr;
};

// Fills the screen's lists and windows, and has to run before the stage ends and the screen opens.
// A test can ask for fewer star sprites than a clear can earn.
ResultWidgets Dress(StageWorld& s, int starSprites = 3) {
    ResultWidgets r;
    engine::World& w = s.world();
    ResultGUIManager& screen = *s.result();
    auto child = [&](const char* name) { return &w.CreateGameObject(name, &screen.transform()); };
    for (int i = 0; i < starSprites; ++i) {
        auto* star = child("Star")->AddComponent<engine::Sprite>();
        // The stars begin with the "off" sprite, so an "on" name in a check can only have come
        // from the screen.
        star->SetSprite("result_ster_off");
        screen.starts.push_back(star);
        r.stars.push_back(star);
    }
    r.bonusWindow = child("BonusWindow");
    // Closed at first, so that finding it active later shows that OK opened it.
    r.bonusWindow->SetActive(false);
    screen.bonusWindow = r.bonusWindow;
    r.bonusCoin = w.CreateGameObject("BonusCoin", &r.bonusWindow->transform()).AddComponent<RecCounter>();
    screen.bonusCoin = r.bonusCoin;
    r.bonusSprite = w.CreateGameObject("BonusCaption", &r.bonusWindow->transform()).AddComponent<engine::Sprite>();
    screen.bonusSprite = r.bonusSprite;
    // Ordered by rank, with the three-star caption first. The names carry no language ending; the
    // screen adds it, so rank 1 shows "moji_bonus_star2_en" in these tests.
    screen.bonusSpriteNames = {"moji_bonus_star3", "moji_bonus_star2", "moji_bonus_star1"};
    r.classSprite = child("Class")->AddComponent<engine::Sprite>();
    screen.classSprite = r.classSprite;
    // Indexed by class, so the order has to follow ClassType: flat, up-down, special.
    screen.classSpriteNames = {"moji_course_flat", "moji_course_updown", "moji_course_special"};
    auto* releaseWindow = child("ReleaseWindow");
    r.release = releaseWindow->AddComponent<MissionOpenWindow>();
    r.releaseText = w.CreateGameObject("Text", &releaseWindow->transform()).AddComponent<engine::TextMesh>();
    r.release->missionText = r.releaseText;
    releaseWindow->SetActive(false);
    screen.missionOpenWindow = r.release;
    return r;
}

// What a fresh start of the game would read from the save folder.
struct OnDisk {
    int money, playCount, rank;
    bool unlocked;
};
// Loads a separate SaveData from the test's save folder, so the result shows what was written and
// not what the running game holds in memory. By default the unlock flag is read for the second
// flat course, index 1, which is the next course in these tests.
OnDisk ReadBack(StageWorld& s, ClassType c, int stage, ClassType nextClass = ClassType::Flat, int next = 1) {
    SaveLocation loc;
    loc.documentPath = s.saveDir().string() + "/";
    SaveData data(s.world().log(), loc);
    data.Load();
    const auto& arr = *data.ClassInfo(c);
    return {data.playerData.money, data.playerData.playCount, arr[size_t(stage)].clearRank,
            (*data.ClassInfo(nextClass))[size_t(next)].isUnlock};
}

// Three pins on each earlier ball do not meet the strike condition, so the stage is won on exactly
// the given throw. The wait covers the roughly five seconds between a clear and the result screen.
// A failed ASSERT leaves only this helper, so the caller still runs its own checks.
void ClearOnThrow(StageWorld& s, int throwNo) {
    s.Frames(1);
    for (int i = 1; i < throwNo; ++i) s.Ball(3);
    s.Ball(10);
    ASSERT_TRUE(s.stage().IsGameClear());
    s.Seconds(5.1f);
    ASSERT_TRUE(s.result()->IsOpen());
}

std::vector<std::string> StarNames(const ResultWidgets& r) {
    std::vector<std::string> names;
    for (auto* star : r.stars) names.push_back(star->CurrentSprite());
    return names;
}

TEST(ResultScreen, TwoStarClearPaysTheBonusWhenItsWindowClosesThenReleasesTheNextCourse) {
    StageWorld s(StrikeStage());
    ResultWidgets r = Dress(s);
    // Plays the first flat course and names the second, still locked, as the one to release.
    s.gm().SetClassType(ClassType::Flat);
    s.gm().SetStageNo(0);
    s.gm().SetUnLockClass(ClassType::Flat);
    s.gm().SetUnLockStageID(1);
    // Taken before the clear, because the coins won in the stage are already in the player's money
    // when the screen opens.
    const int coinsBefore = s.gm().PlayerMoney();
    ClearOnThrow(s, 2);

    EXPECT_EQ(StarNames(r), (std::vector<std::string>{"result_ster_on", "result_ster_on", "result_ster_off"}));
    EXPECT_EQ(r.classSprite->CurrentSprite(), "moji_course_flat");
    // The clear and its play count are on disk as soon as the screen shows them.
    OnDisk opened = ReadBack(s, ClassType::Flat, 0);
    // The save holds the number of stars, not the rank index: two strokes give rank 1, which is
    // stored as 2.
    EXPECT_EQ(opened.rank, 2);
    EXPECT_EQ(opened.playCount, 1);
    EXPECT_EQ(opened.money, s.gm().PlayerMoney());
    EXPECT_FALSE(opened.unlocked);

    s.world().SendMessage(s.result()->gameObject(), "PressedOK");
    ASSERT_TRUE(r.bonusWindow->activeSelf());
    EXPECT_EQ(r.bonusCoin->values.back(), 200);
    EXPECT_EQ(r.bonusSprite->CurrentSprite(), "moji_bonus_star2_en");
    // OK only shows the bonus. The money changes when the window closes, so at this point it holds
    // the stage coins alone.
    EXPECT_EQ(s.gm().PlayerMoney(), coinsBefore + s.stage().Coin());  // not paid yet

    s.world().SendMessage(s.result()->gameObject(), "CloseBonus");
    EXPECT_FALSE(r.bonusWindow->activeSelf());
    EXPECT_EQ(s.gm().PlayerMoney(), coinsBefore + s.stage().Coin() + 200);
    EXPECT_EQ(ReadBack(s, ClassType::Flat, 0).money, s.gm().PlayerMoney());
    // The release window follows, and the release is on disk with it.
    ASSERT_TRUE(r.release->gameObject().activeSelf());
    EXPECT_EQ(r.releaseText->GetText(), "「Flat Course No.2」 \nNext course is now realeased!");
    EXPECT_TRUE(s.gm().IsUnlockStage(ClassType::Flat, 1));
    EXPECT_TRUE(ReadBack(s, ClassType::Flat, 0).unlocked);
    // The way out has to wait for the release window, or the player would leave without seeing it.
    EXPECT_FALSE(s.world().log().Contains("GotoTitle"));

    // A second close pays nothing more.
    s.world().SendMessage(s.result()->gameObject(), "CloseBonus");
    s.world().SendMessage(r.release->gameObject(), "MissionClose");
    s.world().SendMessage(s.result()->gameObject(), "CloseUnlock");
    // The 200 appears once although CloseBonus was sent twice; paying on every close would give
    // 400 here.
    EXPECT_EQ(s.gm().PlayerMoney(), coinsBefore + s.stage().Coin() + 200);
    EXPECT_TRUE(s.world().log().Contains("GotoTitle"));
    s.Frames(2);
    EXPECT_TRUE(s.world().log().Contains("LoadNextScene:StageSelect"));
}

TEST(ResultScreen, WindowsAfterOkFollowTheRankAndTheNextCourse) {
    struct Case {
        const char* name;
        int clearThrow;     // the strike that clears
        int unlockStage;    // UnLockStageID
        bool alreadyOpen;   // the next course was released before
        bool bonusWindow;   // OK opens it
        bool releaseAfter;  // a release window comes after the bonus
        int rank;           // recorded clear rank
    };
    // A strike on throw 1 earns three stars and 300 coins, so the bonus window opens. On throw 4
    // there is nothing to pay, and OK goes straight to the release window or, if nothing is left
    // to release, to the way out. An unlock stage of -1 means there is no next course.
    const Case cases[] = {
        {"next course already unlocked", 1, 1, true, true, false, 3},
        {"no next course", 1, -1, false, true, false, 3},
        {"rank None: no stars, no bonus", 4, 1, true, false, false, 0},
        {"rank None with a locked next course", 4, 1, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageWorld s(StrikeStage());
        ResultWidgets r = Dress(s);
        s.gm().SetUnLockClass(ClassType::Flat);
        s.gm().SetUnLockStageID(c.unlockStage);
        // Has to happen before the clear, so that the result screen finds the course already open
        // and has no release to announce.
        if (c.alreadyOpen) s.gm().UnlockStage(ClassType::Flat, 1);
        const int coinsBefore = s.gm().PlayerMoney();
        ClearOnThrow(s, c.clearThrow);
        EXPECT_EQ(ReadBack(s, ClassType::Flat, 0).rank, c.rank);
        EXPECT_EQ(s.result()->StarCount(), c.rank);
        s.world().SendMessage(s.result()->gameObject(), "PressedOK");
        EXPECT_EQ(r.bonusWindow->activeSelf(), c.bonusWindow);
        if (c.bonusWindow) s.world().SendMessage(s.result()->gameObject(), "CloseBonus");
        EXPECT_EQ(r.release->gameObject().activeSelf(), c.releaseAfter);
        // Sent only when the release window is open. In the other cases the way out must already
        // have begun, which the next check confirms.
        if (c.releaseAfter) s.world().SendMessage(s.result()->gameObject(), "CloseUnlock");
        EXPECT_TRUE(s.world().log().Contains("GotoTitle"));
        EXPECT_EQ(s.gm().PlayerMoney(), coinsBefore + s.stage().Coin() + (c.bonusWindow ? 300 : 0));
    }
}

TEST(ResultScreen, FailedScoreMissionReportsItsScoreAndOkLeadsToTheRetryMenu) {
    StageRecord rec;
    rec.frameLimit = 1;
    rec.clearScore = 100;
    rec.scoreMission = true;
    // The spaces and the line break are deliberate: the report below must carry the id without
    // them.
    rec.leaderboardID = "  board.stage101 \n";
    StageWorld s(rec);
    ResultWidgets r = Dress(s);
    ASSERT_TRUE(Social(s, true)->Authenticated());
    s.Frames(1);
    s.Ball(4);
    s.Ball(3);
    ASSERT_TRUE(s.stage().IsGameOver());
    // Sends the message a banner gives at its end, so no drop has to be played. The result opens
    // three seconds later.
    s.world().SendMessage(s.production()->gameObject(), "EndMissionFailfdAnimation");
    s.Seconds(3.1f);
    ASSERT_TRUE(s.result()->IsOpen());
    // The score is 4 + 3 = 7, far below the 100 needed, and it is sent all the same: a score
    // mission reports a lost stage too.
    EXPECT_TRUE(s.log().Has("ReportScore(board.stage101,7)"));
    EXPECT_EQ(StarNames(r), (std::vector<std::string>(3, "result_ster_off")));
    // A lost stage does not add to the play count on disk, unlike the clear in the first test.
    EXPECT_EQ(ReadBack(s, ClassType::Flat, 0).playCount, 0);
    s.world().SendMessage(s.result()->gameObject(), "PressedOK");
    EXPECT_FALSE(r.bonusWindow->activeSelf());
    EXPECT_TRUE(s.log().Has("Pause.SetReTryMode"));
    EXPECT_TRUE(s.hudObject("pauseGUI")->activeSelf());
    EXPECT_FALSE(s.world().log().Contains("GotoTitle"));
}

TEST(ResultScreen, ASignedOutPlayerSendsNoScore) {
    StageRecord rec;
    rec.frameLimit = 1;
    // Four and three pins make 7, which clears this stage, so the missing report is due to the
    // sign-in and not to a failure.
    rec.clearScore = 5;
    rec.scoreMission = true;
    rec.leaderboardID = "board.stage101";
    StageWorld s(rec);
    Dress(s);
    Social(s, false);
    s.Frames(1);
    s.Ball(4);
    s.Ball(3);
    ASSERT_TRUE(s.stage().IsGameClear());
    s.Seconds(5.1f);
    ASSERT_TRUE(s.result()->IsOpen());
    // The text matches what the service would note for this stage, 7 points on the same board, as
    // in the signed-in test above.
    EXPECT_FALSE(s.log().Has("ReportScore(board.stage101,7)"));
}

TEST(ResultScreenBadInput, ListsShorterThanTheirIndexPickNothingAndSayOnce) {
    StageWorld s(StrikeStage());
    ResultWidgets r = Dress(s, 2);  // three stars earned, two star sprites
    s.result()->classSpriteNames = {"moji_course_flat"};
    s.result()->bonusSpriteNames = {};
    // Special has index 2, while the class list was just cut to one entry, so the lookup runs past
    // its end.
    s.gm().SetClassType(ClassType::Special);
    ClearOnThrow(s, 1);
    EXPECT_EQ(StarNames(r), (std::vector<std::string>(2, "result_ster_on")));
    EXPECT_EQ(r.classSprite->CurrentSprite(), "");
    EXPECT_EQ(s.world().log().CountPart("class 2 has no entry in classSpriteNames"), 1);
    s.world().SendMessage(s.result()->gameObject(), "PressedOK");
    EXPECT_EQ(r.bonusSprite->CurrentSprite(), "");
    EXPECT_EQ(s.world().log().CountPart("rank 0 has no entry in bonusSpriteNames"), 1);
    // The amount comes from the stage record's bonus for rank 0, so it does not depend on the
    // caption list.
    EXPECT_EQ(r.bonusCoin->values.back(), 300);  // the coins still come
}

TEST(ResultScreen, StarCountOfEveryRank) {
    // Ranks 0 to 3 give 3 minus the rank; anything outside that range, including -1, gives no
    // stars instead of a negative or oversized count.
    const std::pair<int, int> cases[] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}, {-1, 0}, {4, 0}, {99, 0}};
    for (auto [rank, stars] : cases) EXPECT_EQ(ResultGUIManager::StarCountOf(rank), stars) << rank;
}

TEST(ResultScreen, MissionOpenMessageInBothLanguages) {
    // The stage index counts from 0 and the message from 1, so index 2 reads "No.3". The last
    // argument chooses the Japanese text.
    EXPECT_EQ(MissionOpenWindow::MissionMessage(ClassType::UpDown, 2, false),
              "「UpDown Course No.3」 \nNext course is now realeased!");
    EXPECT_EQ(MissionOpenWindow::MissionMessage(ClassType::Special, 0, true), "「Special Course No.1」 を\n遊べるようになりました");
}

}  // namespace
}  // namespace stage_test

namespace stage_test {
namespace {

TEST(ResultFrameFigures, SevenFramesStandFiveCentredAboveTwoCentred) {
    // The layout needs no stage, so a bare world is enough. Its log is captured and kept off the
    // error stream.
    engine::World w{engine::WorldConfig{}};
    w.log().SetCapture(true);
    w.log().SetStderrLevel(engine::LogLevel::None);
    auto& sheet = w.CreateGameObject("Row");
    auto* figures = w.CreateGameObject("Figures").AddComponent<ResultFrameScore>();
    std::vector<engine::GameObject*> boxes;
    for (int i = 0; i < 10; ++i) {
        auto& box = w.CreateGameObject("Box" + std::to_string(i), &sheet.transform());
        // The boxes start 96 apart at depth 2. The layout must replace x and y but leave the depth
        // alone, which is checked for each shown box.
        box.transform().SetLocalPosition({float(i) * 96, 0, 2});
        w.CreateGameObject("Face", &box.transform()).AddComponent<engine::Sprite>()->SetSprite("frame_star_off");
        box.SetActive(i >= 3);  // a seven-frame stage shows the last seven boxes
        figures->frameSprite.push_back(&box);
        boxes.push_back(&box);
    }
    figures->SetCenterAligned(figures->frameSprite, {0, 0, 0});
    const float u = course_label::ExtentOf(*boxes[3]).Width();
    // With a width near zero all the expected x values would fall together, and boxes piled on one
    // spot would pass.
    ASSERT_GT(u, 10.0f);
    const float h = boxes[3]->transform().children()[0]->gameObject().GetComponent<engine::Sprite>()->GetBounds().size.y;
    // Columns are one box width apart. Five boxes centred on 0 run from -2u to 2u, and the
    // remaining two stand half a width to each side. The rows lie half a sprite height above and
    // below the centre.
    const float xs[] = {-2 * u, -u, 0, u, 2 * u, -u / 2, u / 2};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Boxes 0 to 2 are hidden, so the first one laid out is box 3.
        const engine::Vector3 p = boxes[size_t(3 + i)]->transform().localPosition();
        EXPECT_NEAR(p.x, xs[i], 0.01f);
        EXPECT_NEAR(p.y, i < 5 ? h / 2 : -h / 2, 0.01f);
        EXPECT_EQ(p.z, 2);
    }
    EXPECT_EQ(boxes[0]->transform().localPosition().x, 0);  // hidden boxes stay put
}

}  // namespace
}  // namespace stage_test
