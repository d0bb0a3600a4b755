#include "game/bot/menu_bot.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_camera.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "game/core/game_manager.h"
#include "game/menus/course_select.h"
#include "game/menus/stage_select_manager.h"
#include "game/hud/result_gui_manager.h"
#include "game/stage/stage_flow_base.h"

namespace game {

namespace {

constexpr const char* kTitle = "Title";
constexpr const char* kStageSelect = "StageSelect";
constexpr const char* kTutorialScene = "Stage000";
constexpr float kLookSeconds = 0.4f;  // a person's moment between two presses

// "Root/Child/Object": how the bot names what it taps.
std::string PathOf(const engine::GameObject& obj) {
    std::string path = obj.name;
    for (auto* t = obj.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

bool IsMenu(const std::string& scene) {
    return scene == kTitle || scene == kStageSelect;
}

const char* ClassButton(ClassType c) {
    switch (c) {
        case ClassType::UpDown:
            return "ClassSelect/UpDownButton";
        case ClassType::Special:
            return "ClassSelect/SpecialButton";
        default:
            return "ClassSelect/FlatButton";
    }
}

}  // namespace

MenuBot::MenuBot(uint32_t seed, float skill, int courses) : mSeed(seed), mSkill(skill), mCourses(std::max(courses, 1)) {}

void MenuBot::Touch(engine::World& world, int kind, engine::Vector2 pos) {
    engine::Input& in = world.input();
    if (kind == 0)
        in.TouchDown(0, pos);
    else
        in.TouchUp(0, pos);
    if (!in.mouseMakesTouches) {
        in.SetMousePosition(pos);
        in.MouseButton(0, kind == 0);
    }
}

bool MenuBot::TapIfShown(engine::World& world, const std::string& path) {
    engine::GameObject* obj = world.Find(path);
    if (!obj || !obj->activeInHierarchy()) return false;
    auto* button = obj->GetComponent<engine::Button>();
    engine::GameObject* camObj = world.Find("GUICamera");
    auto* cam = camObj ? camObj->GetComponent<engine::GuiCamera>() : nullptr;
    engine::GuiBounds box;
    if (!button || !cam || !button->IsTouchable() || !button->GetHitBounds(box)) return false;
    mTapAt = cam->GuiToScreen(box.center);
    Touch(world, 0, mTapAt);
    mUpIn = 1;
    mLook = kLookSeconds;
    world.log().Debug("bot: taps " + path);
    return true;
}

bool MenuBot::TapMessage(engine::World& world, const std::string& method) {
    for (engine::Button* b : world.FindObjectsOfType<engine::Button>()) {
        if (b->messageName != method || !b->IsTouchable()) continue;
        return TapIfShown(world, PathOf(b->gameObject()));
    }
    return false;
}

void MenuBot::Feed(engine::World& world, float dt) {
    const std::string& scene = world.activeSceneName();
    if (scene != mScene) OnSceneChanged(world, scene);
    if (mUpIn >= 0 && IsMenu(scene)) {
        if (mUpIn-- == 0) Touch(world, 2, mTapAt);
        return;
    }
    if (mQuitting) return;
    if (!IsMenu(scene)) {
        if (mUpIn >= 0 && mUpIn-- == 0) Touch(world, 2, mTapAt);
        FeedStage(world, dt);
        return;
    }
    mLook -= dt;  // real time: menus fade in real time
    if (mLook > 0) return;
    if (scene == kTitle)
        FeedTitle(world);
    else
        FeedStageSelect(world);
}

void MenuBot::OnSceneChanged(engine::World& world, const std::string& scene) {
    const bool first = mScene.empty();
    const bool fromTutorial = mScene == kTutorialScene;
    mScene = scene;
    mLook = 0.6f;  // the new scene fades in first
    if (first) mStartedInMenus = IsMenu(scene);
    if (scene == kStageSelect && mInStage) FinishStage(world);
    // Started in the tutorial itself: it is done once it has led to the stage select.
    if (scene == kStageSelect && fromTutorial && !mStartedInMenus) Quit(world, "bot: the tutorial has led to the stage select");
    if (IsMenu(scene)) {
        if (mStage) {
            mThrows += mStage->ThrowsMade(), mFlicks += mStage->FlicksMade(), mWalks += mStage->WalksMade();
            mStage.reset();
        }
        return;
    }
    // A stage: a fresh player for it, seeded by how many came before.
    if (mStage) mThrows += mStage->ThrowsMade(), mFlicks += mStage->FlicksMade(), mWalks += mStage->WalksMade();
    mStage = std::make_unique<BotPlayer>(mSeed + 7919u * uint32_t(mPlayed), mSkill);
    mStage->quitAfterStage = !mStartedInMenus;
    mStage->Tutorial().skipTutorial = skipTutorial;
    mHaveResult = false;
    mSinceEnd = 0;
    // The tutorial is no course of the list: its player goes through it, nothing is counted.
    if (scene == kTutorialScene) return;
    if (!mInStage) {
        // Started right in a stage (or a retry): the course is what the game manager says.
        mInStage = true;
        if (auto* gm = GameManager::Instance(world)) {
            mCourse = {gm->GetClassType(), gm->StageNo()};
            mCoinsBefore = gm->PlayerMoney();
        }
    }
}

void MenuBot::FeedTitle(engine::World& world) {
    // In the order a person meets them: the policy, the sign-in, the start, the explanation.
    if (TapIfShown(world, "PrivacyPolicy/Window/Button_Agree")) return;
    if (TapIfShown(world, "LoginWindow/Button_Cancel")) return;
    if (TapIfShown(world, "QuitDialog/Button_Cancel")) return;
    if (TapIfShown(world, "TitleGUI/TutorialWindow/NextButton")) return;
    TapIfShown(world, "TitleGUI/StartButton");
}

std::optional<MenuBot::Choice> MenuBot::ChooseCourse(engine::World& world) {
    auto* manager = StageSelectManager::Instance(world);
    auto* gm = GameManager::Instance(world);
    CourseSelect* select = manager ? manager->courseSelect.get() : nullptr;
    if (!gm || !select || !select->mData) return std::nullopt;
    // As a player goes: the next course not yet cleared, in the list's order (so each clear leads
    // on to what it released); one failed three times waits while others are tried; when the next
    // one is too dear, a cleared course again for the coins (the cheapest); then the course
    // failed least; with nothing else, any cleared course.
    std::optional<Choice> next, earn, retry;
    int earnCost = 0, retryFails = 0;
    bool tooDear = false;  // a course not yet cleared waits for coins
    for (ClassType c : {ClassType::Flat, ClassType::UpDown, ClassType::Special}) {
        const auto& list = *select->mData->Infos(c);
        for (int i = 0; i < int(list.size()); ++i) {
            const CourseInfo& info = list[size_t(i)];
            // The first three of a class show unlocked as soon as the class opens.
            const bool open = !info.mUnplayable && (i < 3 || gm->IsUnlockStage(c, i));
            if (!open) continue;
            const bool cleared = gm->GetClearRank(c, i) >= 0;
            if (gm->PlayerMoney() < info.missionCost) {
                tooDear = tooDear || !cleared;
                continue;
            }
            const int fails = mFailures[{int(c), i}];
            if (cleared) {
                if (!earn || info.missionCost < earnCost) earn = Choice{c, i}, earnCost = info.missionCost;
            } else if (fails < kPatience) {
                if (!next) next = Choice{c, i};
            } else if (!retry || fails < retryFails) {
                retry = Choice{c, i}, retryFails = fails;
            }
        }
    }
    if (next) return next;
    if (earn && tooDear) return earn;
    return retry ? retry : earn;
}

void MenuBot::FeedStageSelect(engine::World& world) {
    auto* manager = StageSelectManager::Instance(world);
    auto* gm = GameManager::Instance(world);
    if (!manager || !gm) return;
    // Whatever window is open is closed first, as a person would.
    for (const char* path : {"QuitDialog/Button_Cancel", "LoginWindow/Button_Cancel", "LogOutWindow/Button_Cancel",
                             "MoregamesWindow/Button_Cancel", "CoinShortWindow/Button_OK", "LoadErrorWindow/Button_OK",
                             "OptionGUI/Window/CloseButton"})
        if (TapIfShown(world, path)) return;
    if (!manager->CourseListLoaded()) return Quit(world, "bot: the course list could not be read");
    if (mPlayed >= mCourses) return Quit(world, fmt::format("bot: played {} stages", mPlayed));
    const auto choice = ChooseCourse(world);
    if (!choice) return Quit(world, "bot: no course it can pay for");

    CourseSelect* select = manager->courseSelect.get();
    if (!select->gameObject().activeInHierarchy()) {
        TapIfShown(world, ClassButton(choice->classType));
        return;
    }
    if (select->mCurrentClass != choice->classType) {
        TapIfShown(world, "CourseSelect/BackButton");
        return;
    }
    const int perPage = std::max(select->WindowsPerPage(), 1);
    const int page = choice->index / perPage;
    if (page != select->mCurrentPage) {
        TapIfShown(world, page > select->mCurrentPage ? "CourseSelect/NextPage" : "CourseSelect/PrevPage");
        return;
    }
    CourseInfoWindow* window = select->windows[size_t(choice->index % perPage)].get();
    if (!window) return Quit(world, "bot: the course select has no window for its course");
    const int money = gm->PlayerMoney();
    if (TapIfShown(world, PathOf(window->gameObject()))) {
        mInStage = true;
        mCourse = *choice;
        mCoinsBefore = money;
        world.log().Infof("bot: chooses {} course {} ({} coins)", ClassTypeName(choice->classType), choice->index + 1, money);
    }
}

void MenuBot::FeedStage(engine::World& world, float dt) {
    if (mStage) mStage->Feed(world, dt);
    auto* stage = world.FindObjectOfType<StageFlowBase>();
    if (!stage || !(stage->IsGameClear() || stage->IsGameOver())) return;
    // Read on every frame after the end: the rank is settled a moment after the clear.
    mHaveResult = true;
    mScore = stage->Score();
    mCleared = stage->IsGameClear();
    mStarRank = stage->GetResultStar();
    if (!mStartedInMenus) return;  // the stage's player ends the run
    // After a lost stage's result, the retry menu: the bot leaves for the stage select (and
    // chooses again there) rather than paying for a retry.
    if (!mCleared && mUpIn < 0) {
        auto* result = world.FindObjectOfType<ResultGUIManager>(true);
        if (result && result->HasLeft()) {
            mLook -= dt;
            if (mLook <= 0 && !TapMessage(world, "GotoTitle")) TapMessage(world, "OpenRetireWindow");
        }
    }
    mSinceEnd += std::min(dt, world.time().maximumDeltaTime) * world.time().timeScale;
    if (mSinceEnd > returnTimeout) {
        FinishStage(world);
        Quit(world, "bot: no way back from the result to the stage select");
    }
}

void MenuBot::FinishStage(engine::World& world) {
    if (!mInStage) return;
    mInStage = false;
    ++mPlayed;
    auto* gm = GameManager::Instance(world);
    const int coinsAfter = gm ? gm->PlayerMoney() : 0;
    const int stars = mCleared && mStarRank >= 0 && mStarRank < int(ResultStar::None) ? 3 - mStarRank : 0;
    engine::Json line = {{"stage", fmt::format("course {} of {}", mCourse.index + 1, ClassTypeName(mCourse.classType))},
                         {"class", ClassTypeName(mCourse.classType)},
                         {"index", mCourse.index},
                         {"score", mScore},
                         {"cleared", mCleared},
                         {"stars", stars},
                         {"clearRank", gm ? gm->GetClearRank(mCourse.classType, mCourse.index) : -1},
                         {"coinsBefore", mCoinsBefore},
                         {"coinsAfter", coinsAfter}};
    if (!mCleared) ++mFailures[{int(mCourse.classType), mCourse.index}];
    world.log().Infof("bot: stage {} done: {}", mPlayed, line.dump());
    if (auto* summary = world.Get<engine::RunSummary>()) {
        auto& list = summary->game["botStages"];
        if (!list.is_array()) list = engine::Json::array();
        list.push_back(line);
    }
}

void MenuBot::Quit(engine::World& world, const std::string& why) {
    if (mQuitting) return;
    mQuitting = true;
    world.log().Info(why);
    world.RequestQuit();
}

}  // namespace game
