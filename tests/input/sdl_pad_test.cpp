// A gamepad through SDL's game-controller layer, with SDL's virtual joystick standing in for a
// plugged-in pad: it connects, its buttons and sticks arrive by name (y up), and unplugging it
// lets go of everything and says so for one frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/input/sdl_input_feed.h"

using namespace engine;

namespace {

// Drains SDL's queue into the feed, as the window host does each frame.
void Pump(SdlInputFeed& feed, Input& in) {
    in.BeginFrame();
    feed.BeginFrame(in);
    SDL_JoystickUpdate();
    SDL_PumpEvents();
    SDL_Event e;
    ScreenGeometry g;
    while (SDL_PollEvent(&e)) feed.Handle(e, in, g);
}

TEST(SdlGamepad, PlugsInPressesSteersAndUnplugs) {
    Input in;
    SdlInputFeed feed;
    std::string why;
    if (!feed.OpenGamepads(why)) GTEST_SKIP() << "no game controllers here: " << why;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    Pump(feed, in);
    ASSERT_TRUE(in.GamepadConnected());

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed forward
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Pump(feed, in);
    EXPECT_TRUE(in.GetPadButtonDown("a"));
    EXPECT_TRUE(in.SubmitDown());
    EXPECT_FLOAT_EQ(in.GetPadAxis("lefty"), 1.0f);
    EXPECT_TRUE(in.NavigateDown(NavDirection::Up));
    EXPECT_FLOAT_EQ(in.GetPadAxis("righttrigger"), 1.0f);

    // A resting stick's drift is no push.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 2000);
    Pump(feed, in);
    EXPECT_FLOAT_EQ(in.GetPadAxis("lefty"), 0.0f);
    EXPECT_TRUE(in.GetPadButton("a"));
    EXPECT_FALSE(in.GetPadButtonDown("a"));

    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Pump(feed, in);
    EXPECT_FALSE(in.GamepadConnected());
    EXPECT_TRUE(in.GamepadLost());
    EXPECT_FALSE(in.GetPadButton("a"));
    EXPECT_FLOAT_EQ(in.GetPadAxis("righttrigger"), 0.0f);
    Pump(feed, in);
    EXPECT_FALSE(in.GamepadLost());  // said once
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
