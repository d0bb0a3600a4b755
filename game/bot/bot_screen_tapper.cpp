#include "game/bot/bot_screen_tapper.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_camera.h"

namespace game {

namespace {
// In the order a person meets them: the mission card, then the result screen's windows over OK
// (the achievement notices come over everything).
const char* const kMethods[] = {"IntroductionEnd", "NextAchievement", "CloseUnlock", "CloseBonus", "PressedOK"};
constexpr float kLookTime = 0.8f;  // seconds a person looks at a screen before pressing on
}  // namespace

engine::Button* BotScreenTapper::FindButton(engine::World& world, std::string& method) {
    if (mButtonsOf != &world || mButtonsVersion != world.ObjectsVersion()) {
        mButtons = world.FindObjectsOfType<engine::Button>();
        mButtonsOf = &world;
        mButtonsVersion = world.ObjectsVersion();
    }
    for (const char* name : kMethods) {
        for (engine::Button* b : mButtons) {
            if (b->messageName != name || !b->IsTouchable()) continue;
            method = name;
            return b;
        }
    }
    return nullptr;
}

bool BotScreenTapper::Feed(engine::World& world, float dt, const TouchFn& touch) {
    mReleased = false;
    if (mUpIn >= 0) {
        if (mUpIn-- == 0) {
            touch(2, mAt);
            mReleased = true;
            mLastPressed = mPending;
            mWait = kLookTime;
            world.log().Infof("bot: pressed {}", mPending);
        }
        return true;
    }
    std::string method;
    engine::Button* button = FindButton(world, method);
    if (!button) {
        mWait = kLookTime;
        return false;
    }
    // Looking at the screen counts as busy: nothing else is touched meanwhile.
    mWait -= dt;
    if (mWait > 0) return true;
    engine::GuiBounds box;
    auto* camObj = world.Find("GUICamera");
    auto* cam = camObj ? camObj->GetComponent<engine::GuiCamera>() : nullptr;
    if (!cam || !button->GetHitBounds(box)) return true;
    mAt = cam->GuiToScreen(box.center);
    mPending = method;
    touch(0, mAt);
    mUpIn = 1;
    return true;
}

}  // namespace game
