/*
 * Taps through the tutorial windows, one finger step per frame. Feed first finishes a tap under
 * way, then tries the skip button if told to skip, and otherwise touches the window's active mask.
 * Both kinds of tap share the reading timer, the touch point and the lift countdown.
 */
#include "game/bot/bot_tutorial.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/gui_camera.h"
#include "game/tutorial/full_screen_touch.h"
#include "game/tutorial/tutorial_gui_manager.h"
#include "game/tutorial/tutorial_step.h"

namespace game {

namespace {

constexpr float kReadSeconds = 0.4f;  // after a window takes touches, a person still reads it

FullScreenTouch* ShownMask(engine::GameObject& window) {
    auto* step = window.GetComponent<TutorialStep>();
    if (!step) return nullptr;
    // The sub mask lies over the main one while there are pages left.
    for (FullScreenTouch* mask : {step->subMask.get(), step->mainMask.get()})
        if (mask && mask->gameObject().activeInHierarchy()) return mask;
    return nullptr;
}

}  // namespace

bool BotTutorial::Feed(engine::World& world, float dt, const TouchFn& touch) {
    if (mUpIn >= 0) {
        // Set to 1 at the press, the countdown holds the finger through the next frame and lifts
        // it on the second.
        if (mUpIn-- == 0) touch(2, mAt);
        return true;
    }
    auto* tutorial = TutorialGUIManager::Instance(world);
    if (!tutorial || tutorial->IsFinished()) return false;
    auto* window = tutorial->CurrentWindow();
    if (!window) return false;
    engine::GameObject* camObj = world.Find("GUICamera");
    auto* cam = camObj ? camObj->GetComponent<engine::GuiCamera>() : nullptr;
    if (!cam) return false;

    // Pressed once at most; while the button is not found, the windows are handled as usual below.
    if (skipTutorial && !mSkipped) {
        if (engine::GameObject* skip = world.Find(TutorialGUIManager::SkipButtonPath)) {
            mRead += dt;
            if (mRead < kReadSeconds) return true;
            mSkipped = true;
            mRead = 0;
            mAt = cam->GuiToScreen(skip->transform().position());
            world.log().Info("bot: skipping the tutorial");
            touch(0, mAt);
            mUpIn = 1;
            return true;
        }
    }

    FullScreenTouch* mask = ShownMask(*window);
    if (!mask) {
        mRead = 0;
        return false;  // the practice throw: the bot's turn
    }
    if (mask->IsWaiting()) {
        mRead = 0;
        return true;
    }
    // With frames of 0.15 s the sum goes 0.15, 0.30, 0.45, so the touch comes on the third.
    mRead += dt;
    if (mRead < kReadSeconds) return true;
    mRead = 0;
    // On the window's text, away from the skip button.
    engine::Vector3 at{0, 0, 0};
    // Without a child of that name the touch goes to the world origin as the GUI camera maps it.
    if (engine::Transform* frame = window->transform().Find("Window")) at = frame->position();
    mAt = cam->GuiToScreen(at);
    ++mTouched;
    world.log().Infof("bot: touching tutorial window {} ({})", tutorial->WindowCount(), window->name);
    touch(0, mAt);
    mUpIn = 1;
    return true;
}

}  // namespace game
