// SDL events into Input: y-up pixels, high-DPI scaling, fingers, the mouse on phones, keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/input/sdl_input_feed.h"

using namespace engine;

namespace {
// Hands SDL events built on the spot to SdlInputFeed and checks what Input then reports, without a
// window or SDL's queue. Each event travels with a ScreenGeometry, window size first and drawable
// size second, from which the feed works out y-up pixels. Presses, releases and touch phases
// belong to one frame, so the tests call BeginFrame to separate the steps. Input holds the
// resulting state, while the feed remembers what spans events, such as finger ids and a release it
// has held back.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// The relative motion fields are not filled in, so the touch delta checked below has to come from
// successive positions.
SDL_Event MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 with y down. All fingers share one
// touch device here and differ only in fingerId.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Key(bool down, SDL_Keycode k) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}
}  // namespace

TEST(SdlFeed, MouseBecomesYUpPixelsOfTheDrawable) {
    struct Case {
        ScreenGeometry g;
        int x, y;
        Vector2 expect;
    };
    // The flip is height - 1 - y in drawable pixels: 100 - 1 - 25 = 74. In the high-DPI case the
    // position is doubled first, giving 200 - 1 - 50 = 149.
    const Case cases[] = {
        {{200, 100, 200, 100}, 50, 25, {50, 74}},    // top-left origin, y down -> bottom-left, y up
        {{200, 100, 200, 100}, 0, 99, {0, 0}},       // bottom row
        {{200, 100, 400, 200}, 50, 25, {100, 149}},  // high-DPI: twice the pixels
    };
    for (const Case& c : cases) {
        Input in;
        SdlInputFeed feed;
        feed.Handle(MouseButton(true, c.x, c.y), in, c.g);
        EXPECT_EQ(in.mousePosition(), c.expect);
        EXPECT_TRUE(in.GetMouseButtonDown(0));
        EXPECT_EQ(in.touchCount(), 0) << "desktop: the mouse is not a finger";
    }
}

TEST(SdlFeed, OnPhonesTheMouseIsTouchZeroAndTouchMadeMouseIsIgnored) {
    ScreenGeometry g{200, 100, 200, 100};
    Input in;
    in.mouseMakesTouches = true;
    SdlInputFeed feed;
    feed.Handle(MouseButton(true, 10, 10), in, g);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).position, Vector2(10, 89));
    // Input starts its new frame before the feed does, so that whatever the feed writes in its own
    // BeginFrame belongs to the new frame.
    in.BeginFrame();
    feed.BeginFrame(in);
    feed.Handle(MouseMove(20, 10), in, g);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vector2(10, 0));
    in.BeginFrame();
    feed.BeginFrame(in);
    feed.Handle(MouseButton(false, 20, 10), in, g);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.BeginFrame();
    feed.BeginFrame(in);
    // Mouse events SDL made from a real finger must not make a second touch.
    feed.Handle(MouseButton(true, 30, 30, SDL_TOUCH_MOUSEID), in, g);
    // Zero proves two things: the touch that ended a frame ago is gone, and the event marked
    // SDL_TOUCH_MOUSEID added none.
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(SdlFeed, FingersGetSmallIdsInOrderOfLanding) {
    ScreenGeometry g{200, 100, 200, 100};
    Input in;
    SdlInputFeed feed;
    // Fractions scale without the mouse's extra pixel: 0.25 of 200 is x 50, and (1 - 0.25) * 100
    // is y 75. A finger at y 1.0 lands on 0.
    feed.Handle(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f), in, g);
    feed.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f), in, g);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);
    EXPECT_EQ(in.GetTouch(0).position, Vector2(50, 75));
    EXPECT_EQ(in.GetTouch(1).fingerId, 1);
    EXPECT_EQ(in.GetTouch(1).position, Vector2(100, 0));
    in.BeginFrame();
    feed.Handle(Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f), in, g);
    in.BeginFrame();
    // The second finger is still down and keeps id 1, so the newcomer gets the lowest free id, not
    // the next one up.
    feed.Handle(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f), in, g);  // takes the freed id 0
    bool found = false;
    for (auto& t : in.touches())
        if (t.phase == TouchPhase::Began) found = t.fingerId == 0;
    EXPECT_TRUE(found);
}

TEST(SdlFeed, KeysByNameAndBothBackKeys) {
    // Default geometry will do, since key events carry no position.
    ScreenGeometry g;
    for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Input in;
        SdlInputFeed feed;
        feed.Handle(Key(true, back), in, g);
        EXPECT_TRUE(in.BackKeyDown());
        in.BeginFrame();
        feed.Handle(Key(false, back), in, g);
        // Both key codes are released under the one name "escape", so game code need not tell them
        // apart.
        EXPECT_TRUE(in.GetKeyUp("escape"));
    }
    EXPECT_EQ(SdlInputFeed::KeyName(SDLK_F11), "f11");
    EXPECT_EQ(SdlInputFeed::KeyName(SDLK_SPACE), "space");
    EXPECT_EQ(SdlInputFeed::KeyName(SDLK_a), "a");
}

// A press and release inside one frame still shows the press first, the release next frame.
TEST(SdlFeed, QuickTapKeepsItsPressForOneFrame) {
    ScreenGeometry g{200, 100, 200, 100};
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        Input in;
        in.mouseMakesTouches = phone;
        SdlInputFeed feed;
        in.BeginFrame();
        feed.BeginFrame(in);
        feed.Handle(MouseButton(true, 5, 5), in, g);
        // The release comes before the next BeginFrame, so it must be held back: the button still
        // reads as down and not as up.
        feed.Handle(MouseButton(false, 5, 5), in, g);
        EXPECT_TRUE(in.GetMouseButtonDown(0));
        EXPECT_TRUE(in.GetMouseButton(0));
        EXPECT_FALSE(in.GetMouseButtonUp(0));
        if (phone) {
            EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
        }
        in.BeginFrame();
        feed.BeginFrame(in);
        // No event was fed in this frame; the release seen here is the one kept from the frame
        // before.
        EXPECT_TRUE(in.GetMouseButtonUp(0));
        EXPECT_FALSE(in.GetMouseButton(0));
        // On desktop the mouse makes no touch, so there is no touch 0 to ask for.
        if (phone) {
            EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
        }
    }
}
