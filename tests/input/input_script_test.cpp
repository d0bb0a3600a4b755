// Scripted input reaching behaviours at the frames and positions the script names.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input_script.h"

using namespace engine;

namespace {

// One touch as a behaviour saw it. The defaulted comparison lets whole vectors be compared, with
// positions matched exactly and not within a tolerance.
struct Seen {
    long frame;
    int id;
    TouchPhase phase;
    Vector2 pos;
    bool operator==(const Seen&) const = default;
};
// The world creates the recorder itself, so the tests hand over their vectors through these
// globals. gSeen must be set before a touch arrives; gMouse may stay null, and then the mouse
// isn't recorded.
std::vector<Seen>* gSeen = nullptr;
std::vector<std::pair<long, bool>>* gMouse = nullptr;

// What game code sees: the touches (and the primary mouse button) in Update.
class TouchRecorder final : public Behaviour {
  public:
    void Update() override {
        auto& in = world().input();
        long f = long(world().time().frameCount);
        // A resting finger would add an entry every frame; leaving it out keeps the expected lists
        // down to the changes.
        for (const Touch& t : in.touches())
            if (t.phase != TouchPhase::Stationary) gSeen->push_back({f, t.fingerId, t.phase, t.position});
        // The flag is true for a press and false for a release. A press and release within one
        // frame would give a single entry, marked as a press.
        if (gMouse && (in.GetMouseButtonDown(0) || in.GetMouseButtonUp(0)))
            gMouse->push_back({f, in.GetMouseButtonDown(0)});
    }
    static void Reflect(TypeInfo<TouchRecorder>&) {}
};

// Frames as the app runs them: input begun, the script played, then the frame.
void RunFrames(World& w, InputScriptPlayer& p, int n, float dt = 1.0f / 60) {
    // The script is applied between the two calls because Step runs the Update that reads the
    // input. The player keeps its place, so a later call goes on with the next frame of the
    // script.
    for (int i = 0; i < n; ++i) {
        w.input().BeginFrame();
        p.Apply(w, dt);
        w.Step(dt);
    }
}

}  // namespace

ENGINE_REGISTER_COMPONENT(TouchRecorder);

TEST(InputScript, TouchesArriveAtTheirFramesAndPositions) {
    World w;
    // Positions given as "screen" are fractions of this size: [0.5, 0.25] becomes (270, 240), and
    // [1, 1] becomes (540, 960). Those given as "position" are taken as they are.
    w.platform().screenWidth = 540;
    w.platform().screenHeight = 960;
    std::vector<Seen> seen;
    std::vector<std::pair<long, bool>> mouse;
    gSeen = &seen;
    gMouse = &mouse;
    w.CreateGameObject("Recorder").AddComponent<TouchRecorder>();
    InputScriptPlayer p;
    std::string error;
    ASSERT_TRUE(p.Load(Json::parse(R"({"events": [
        {"frame": 3, "type": "touchDown", "id": 0, "position": [100, 200]},
        {"frame": 4, "type": "touchMove", "id": 0, "screen": [0.5, 0.25]},
        {"time": 0.1, "type": "touchUp", "id": 0, "screen": [0.5, 0.25]},
        {"frame": 8, "type": "touchDown", "id": 1, "screen": [1, 1]},
        {"frame": 9, "type": "touchUp", "id": 1, "screen": [1, 1]}
    ]})"),
                       "script.json", error))
        << error;
    RunFrames(w, p, 10);
    // 0.1 s at 1/60 s per frame is reached in frame 6.
    std::vector<Seen> expected = {{3, 0, TouchPhase::Began, {100, 200}},
                                  {4, 0, TouchPhase::Moved, {270, 240}},
                                  {6, 0, TouchPhase::Ended, {270, 240}},
                                  {8, 1, TouchPhase::Began, {540, 960}},
                                  {9, 1, TouchPhase::Ended, {540, 960}}};
    // Frame 5 has no entry because the finger rests there.
    EXPECT_EQ(seen, expected);
    // On desktop the first finger is also the primary mouse button.
    EXPECT_EQ(mouse, (std::vector<std::pair<long, bool>>{{3, true}, {6, false}}));
    EXPECT_TRUE(p.Finished());
    // The recorder writes through these pointers, and the vectors end with this test, so the
    // pointers are cleared before they would dangle.
    gSeen = nullptr;
    gMouse = nullptr;
}

TEST(InputScript, TapsDragsAndTheMouseOnPhones) {
    World w;
    w.platform().screenWidth = 100;
    w.platform().screenHeight = 200;
    // With this set, the mouse press at (7, 9) reaches the game as finger 0, which is why the last
    // two expected entries are touches.
    w.input().mouseMakesTouches = true;  // an emulated phone
    std::vector<Seen> seen;
    gSeen = &seen;
    w.CreateGameObject("Recorder").AddComponent<TouchRecorder>();
    InputScriptPlayer p;
    std::string error;
    // A script may also be a bare array of events, without the object around it.
    ASSERT_TRUE(p.Load(Json::parse(R"([
        {"frame": 2, "type": "tap", "id": 2, "screen": [0.5, 0.5]},
        {"frame": 5, "type": "drag", "id": 0, "from": [0, 0], "to": [40, 80], "frames": 4},
        {"frame": 12, "type": "mouseDown", "position": [7, 9]},
        {"frame": 13, "type": "mouseUp", "position": [7, 9]}
    ])"),
                       "script.json", error))
        << error;
    RunFrames(w, p, 14);
    // A tap is pressed in its own frame and lifted in the next. The drag covers (40, 80) in 4
    // frames, so it moves by (10, 20) a frame from frame 5; in frame 9 it arrives and lifts at
    // once, with no separate move to the end point.
    std::vector<Seen> expected = {{2, 2, TouchPhase::Began, {50, 100}}, {3, 2, TouchPhase::Ended, {50, 100}},
                                  {5, 0, TouchPhase::Began, {0, 0}},    {6, 0, TouchPhase::Moved, {10, 20}},
                                  {7, 0, TouchPhase::Moved, {20, 40}},  {8, 0, TouchPhase::Moved, {30, 60}},
                                  {9, 0, TouchPhase::Ended, {40, 80}},  {12, 0, TouchPhase::Began, {7, 9}},
                                  {13, 0, TouchPhase::Ended, {7, 9}}};
    EXPECT_EQ(seen, expected);
    gSeen = nullptr;
}

TEST(InputScript, KeysAndTheBackKey) {
    World w;
    InputScriptPlayer p;
    std::string error;
    // The two spellings of the key differ in case on purpose: the release must find the key that
    // the press put down.
    ASSERT_TRUE(p.Load(Json::parse(R"({"events": [{"frame": 2, "type": "keyDown", "key": "Escape"},
                                                   {"frame": 3, "type": "keyUp", "key": "escape"}]})"),
                       "s", error));
    std::vector<bool> back, held;
    // The loop is written out here because the key state has to be sampled after each single
    // frame.
    for (int i = 0; i < 4; ++i) {
        w.input().BeginFrame();
        p.Apply(w, 1.0f / 60);
        w.Step(1.0f / 60);
        back.push_back(w.input().BackKeyDown());
        held.push_back(w.input().GetKey("escape"));
    }
    // Escape doubles as the back key, which reports only the frame of the press. The held state is
    // also true for one frame only, because the release follows in frame 3.
    EXPECT_EQ(back, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(held, (std::vector<bool>{false, true, false, false}));
}

TEST(InputScript, ThePadPlugsInPressesSteersAndUnplugs) {
    World w;
    InputScriptPlayer p;
    std::string error;
    // Events of one frame apply in the order listed: in frame 2 the pad is connected first, so the
    // button and the axis after it count. The press in frame 1 comes before any pad and is lost.
    ASSERT_TRUE(p.Load(Json::parse(R"({"events": [
        {"frame": 1, "type": "padDown", "button": "a"},
        {"frame": 2, "type": "padConnect"}, {"frame": 2, "type": "padDown", "button": "a"},
        {"frame": 2, "type": "padAxis", "axis": "leftx", "value": -0.7},
        {"frame": 3, "type": "padDisconnect"}]})"),
                       "pad.json", error))
        << error;
    RunFrames(w, p, 1);
    EXPECT_FALSE(w.input().GetPadButton("a"));  // no pad plugged in: nothing pressed
    // Frames are run one at a time because the "down" answers belong to the frame of the press.
    RunFrames(w, p, 1);
    EXPECT_TRUE(w.input().GetPadButtonDown("a"));
    EXPECT_TRUE(w.input().SubmitDown());
    EXPECT_FLOAT_EQ(w.input().GetPadAxis("leftx"), -0.7f);
    // A stick pushed far enough also counts as a direction for menus; -0.7 on leftx is left.
    EXPECT_TRUE(w.input().NavigateDown(NavDirection::Left));
    // The script never releases the button or centres the stick; unplugging alone must clear both,
    // or the game would go on seeing them held.
    RunFrames(w, p, 1);
    EXPECT_TRUE(w.input().GamepadLost());
    EXPECT_FALSE(w.input().GetPadButton("a"));
    EXPECT_EQ(w.input().GetPadAxis("leftx"), 0.0f);
}

TEST(InputScript, ARecordingPlaysItsOwnFrameTimesAndNoMouseForTouchZero) {
    World w;
    InputScriptPlayer p;
    std::string error;
    // Each frameTimes entry is a count and a length in seconds: two frames of 0.02, then one of
    // 0.05, so three recorded frames. Asking for frame 4 returns false.
    ASSERT_TRUE(p.Load(Json::parse(R"({"recorded": true, "frameTimes": [[2, 0.02], [1, 0.05]], "events": [
        {"frame": 1, "type": "touchDown", "id": 0, "position": [10, 20]}]})"),
                       "rec.json", error))
        << error;
    float dt = 0;
    EXPECT_TRUE(p.FrameTime(2, dt));
    EXPECT_FLOAT_EQ(dt, 0.02f);
    EXPECT_TRUE(p.FrameTime(3, dt));
    EXPECT_FLOAT_EQ(dt, 0.05f);
    EXPECT_FALSE(p.FrameTime(4, dt));
    EXPECT_EQ(p.RecordedFrames(), 3);
    RunFrames(w, p, 1);
    EXPECT_EQ(w.input().touchCount(), 1);
    // In an ordinary script finger 0 also presses the primary button; doing that here would make
    // the press arrive twice.
    EXPECT_FALSE(w.input().GetMouseButton(0));  // the recording has the mouse's own events
}

TEST(InputScript, BadScriptsNameTheEventAndField) {
    struct Bad {
        const char* json;
        const char* expect;
    };
    // Each text is valid JSON, so it is the player's own checks that refuse it. Events are counted
    // from 0 in the messages, while frames start at 1. Giving neither 'frame' nor 'time' and
    // giving both are refused alike.
    const Bad cases[] = {
        {R"({"moves": []})", "expected {\"events\""},
        {R"([{"frame": 1, "type": "pinch", "position": [0, 0]}])", "event 0, field 'type': 'pinch'"},
        {R"([{"type": "touchDown", "position": [0, 0]}])", "event 0, field 'frame': give either"},
        {R"([{"frame": 1, "time": 2, "type": "touchDown", "position": [0, 0]}])",
         "give either 'frame' or 'time'"},
        {R"([{"frame": 1, "type": "keyDown", "key": "a"}, {"frame": 0, "type": "keyUp", "key": "a"}])",
         "event 1, field 'frame': must be a whole number from 1"},
        {R"([{"frame": 1, "type": "touchDown", "screen": [0.5]}])", "field 'screen': expected [x, y]"},
        {R"([{"frame": 1, "type": "touchDown", "id": 12, "position": [1, 1]}])", "field 'id'"},
        {R"([{"frame": 1, "type": "keyDown"}])", "field 'key'"},
        {R"([{"frame": 1, "type": "drag", "from": [0, 0], "to": [1, 1], "frames": 0}])", "field 'frames'"},
        {R"([{"frame": 1, "type": "padDown", "button": "z"}])", "field 'button': a pad button"},
        {R"([{"frame": 1, "type": "padAxis", "axis": "lefty"}])", "field 'value'"},
        {R"([{"frame": 1, "type": "padAxis", "axis": "righttrigger", "value": -0.5}])", "a trigger is 0..1"},
        {R"([{"frame": 1, "type": "padAxis", "axis": "wheel", "value": 0}])", "field 'axis'"},
        {R"([{"frame": 1, "type": "applicationPause"}])", "field 'paused'"},
        {R"({"recorded": true, "frameTimes": [[0, 0.016]], "events": []})", "frameTimes entry 0"},
        {R"({"recorded": "yes", "events": []})", "'recorded' must be true or false"},
    };
    for (const Bad& b : cases) {
        InputScriptPlayer p;
        std::string error;
        EXPECT_FALSE(p.Load(Json::parse(b.json), "bad.json", error)) << b.json;
        // The name passed to Load has to appear in the message, so that a user can tell which
        // script is wrong.
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(b.expect), std::string::npos) << "got: " << error;
    }
    // A script file that isn't there fails in the same way, and no half-made player is left in the
    // world.
    World w;
    std::string error;
    EXPECT_FALSE(InstallInputScript(w, "no/such/script.json", error));
    EXPECT_NE(error.find("no/such/script.json"), std::string::npos);
    EXPECT_EQ(w.Get<InputScriptPlayer>(), nullptr);
}
