#pragma once
// MenuBot: the bot of a whole session. On the title it agrees to the privacy page, declines the
// sign-in, presses start and reads through the explanation; on the stage select it picks a class
// and an unlocked course it can pay for (the first it has never cleared and has not failed three
// times; a cleared one to earn coins when the next is too dear; else the one it failed least) and
// touches its window; in a stage a BotPlayer plays, and after the result it is back on the stage
// select for the next course. Every press is a tap where the button is drawn.
//
// It stops after `courses` stages, back on the stage select, and writes one line per stage to the
// run summary ("botStages": scene, class, index, score, cleared, stars, coins before and after).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/input/input_script.h"
#include "game/bot/bot_player.h"
#include "game/core/game_types.h"

namespace game {

class MenuBot final : public engine::InputFeed {
  public:
    MenuBot(uint32_t seed, float skill, int courses);

    void Feed(engine::World& world, float dt) override;

    int ThrowsMade() const { return mThrows + (mStage ? mStage->ThrowsMade() : 0); }
    int FlicksMade() const { return mFlicks + (mStage ? mStage->FlicksMade() : 0); }
    int WalksMade() const { return mWalks + (mStage ? mStage->WalksMade() : 0); }
    int StagesPlayed() const { return mPlayed; }

    // Game seconds on a stage after its end before giving up on a way back to the stage select.
    float returnTimeout = 90.0f;
    // Press the tutorial's skip button instead of reading it through.
    bool skipTutorial = false;

  private:
    struct Choice {
        ClassType classType = ClassType::Num;
        int index = -1;
    };
    void OnSceneChanged(engine::World& world, const std::string& scene);
    void FeedTitle(engine::World& world);
    void FeedStageSelect(engine::World& world);
    void FeedStage(engine::World& world, float dt);
    std::optional<Choice> ChooseCourse(engine::World& world);
    // Starts a tap on the button of the object at `path` if it is shown; true when it did.
    bool TapIfShown(engine::World& world, const std::string& path);
    // Taps the first shown button that calls `method`; true when it did.
    bool TapMessage(engine::World& world, const std::string& method);
    void Touch(engine::World& world, int kind, engine::Vector2 pos);
    void FinishStage(engine::World& world);
    void Quit(engine::World& world, const std::string& why);

    uint32_t mSeed;
    float mSkill;
    int mCourses;
    std::unique_ptr<BotPlayer> mStage;  // the player of the stage on show
    std::string mScene;
    bool mStartedInMenus = false;
    bool mQuitting = false;
    float mLook = 0;   // seconds to look before the next tap
    int mUpIn = -1;    // frames until the finger of a tap lifts
    engine::Vector2 mTapAt{0, 0};
    int mPlayed = 0;
    int mThrows = 0, mFlicks = 0, mWalks = 0;
    float mSinceEnd = 0;

    // Stages lost, by class and course: after kPatience it tries other courses first.
    static constexpr int kPatience = 3;
    std::map<std::pair<int, int>, int> mFailures;

    // The stage under way.
    bool mInStage = false;
    Choice mCourse;
    int mCoinsBefore = 0;
    bool mHaveResult = false;
    int mScore = 0;
    bool mCleared = false;
    int mStarRank = -1;
};

}  // namespace game
