// An animator running a hand-written controller on a small figure: transitions, curves read by
// name, events once per pass, Play by name, transform tracks and blends, and data errors.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/world.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::Json;

// Records each event call in arrival order, so tests can check counts and sequence. The registered
// method names must match the "function" strings of the controller's events, because events find
// their method by name.
class AnimProbe final : public engine::Behaviour {
  public:
    std::vector<int> steps;
    std::vector<std::string> notes;
    void OnStep(int v) { steps.push_back(v); }
    void OnNote(std::string s) { notes.push_back(s); }
    static void Reflect(engine::TypeInfo<AnimProbe>& t) {
        t.Method("OnStep", &AnimProbe::OnStep);
        t.Method("OnNote", &AnimProbe::OnNote);
    }
};

}  // namespace

// The macro stands between two unnamed namespace blocks, so it expands at global scope and still
// sees AnimProbe.
ENGINE_REGISTER_COMPONENT(AnimProbe);

namespace {

// Parsed afresh for each Figure. Wait plays the same clip as Idle, so "breath" and step 7 also
// arrive while Wait runs; only Throw sends step 1. Hop plays the 0.5 s Cheer clip at speed 2,
// which takes 0.25 s.
const char* kController = R"({
  "parameters": [ { "name": "IsShot", "type": "bool" }, { "name": "IsResult", "type": "bool" },
                  { "name": "ShotPower", "type": "float" }, { "name": "ResultParam", "type": "int" },
                  { "name": "Hop", "type": "trigger" } ],
  "defaultState": "Idle",
  "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Throw", "clip": "Throw" },
              { "name": "Wait", "clip": "Idle", "loop": true }, { "name": "Cheer", "clip": "Cheer" },
              { "name": "Hop", "clip": "Cheer", "speed": 2 } ],
  "transitions": [
    { "from": "Idle", "to": "Throw", "conditions": [ { "parameter": "IsShot", "mode": "if" },
                                                     { "parameter": "ShotPower", "mode": "greater", "threshold": 0.1 } ] },
    { "from": "Throw", "to": "Wait", "exitTime": 1.0, "duration": 0.5 },
    { "from": "any", "to": "Cheer", "conditions": [ { "parameter": "IsResult", "mode": "if" },
                                                    { "parameter": "ResultParam", "mode": "equals", "threshold": 1 } ] },
    { "from": "Idle", "to": "Hop", "conditions": [ { "parameter": "Hop", "mode": "if" } ] },
    { "from": "Hop", "to": "Idle", "exitTime": 1.0 }
  ],
  "clips": {
    "Idle": { "length": 1, "loop": true,
              "tracks": [ { "path": "Body", "position": [[0, [0, 1, 0]], [0.5, [0, 1.2, 0]], [1, [0, 1, 0]]] } ],
              "events": [ { "time": 0, "function": "OnNote", "string": "breath" },
                          { "time": 0.5, "function": "OnStep", "int": 7 } ] },
    "Throw": { "length": 1,
               "tracks": [ { "path": "Body/Arm", "rotation": [[0, [0, 0, 0]], [1, [-90, 0, 0]]] },
                           { "path": "Body", "position": [[0, [0, 1, 0]], [1, [0, 2, 0]]] } ],
               "curves": { "ShotMove": [[0, 0], [1, 1]],
                           "IsThrow": { "interpolation": "step", "keys": [[0, 0], [0.6, 1]] } },
               "events": [ { "time": 0.6, "function": "OnStep", "int": 1 } ] },
    "Cheer": { "length": 0.5, "tracks": [ { "path": "Body", "scale": [[0, [1, 1, 1]], [0.5, [2, 2, 2]]] } ] }
  }
})";

// The pointers refer to objects inside the world member, so they must not be used after the Figure
// is gone.
struct Figure {
    engine::World world;
    engine::GameObject* root = nullptr;
    engine::Transform* body = nullptr;
    engine::Transform* arm = nullptr;
    Animator* animator = nullptr;
    AnimProbe* probe = nullptr;

    Figure() {
        // Tests look for messages in the log, so it is captured, while the errors they provoke on
        // purpose stay off stderr.
        world.log().SetCapture(true);
        world.log().SetStderrLevel(engine::LogLevel::None);
        root = &world.CreateGameObject("Player");
        // The clips address these children as "Body" and "Body/Arm" from the animator's object, so
        // names and nesting must match the track paths.
        body = &world.CreateGameObject("Body", &root->transform()).transform();
        arm = &world.CreateGameObject("Arm", body).transform();
        // The probe sits on the same object as the animator, which is where event methods are
        // looked up.
        probe = root->AddComponent<AnimProbe>();
        animator = root->AddComponent<Animator>();
        animator->SetController(
            AnimatorController::FromJson(Json::parse(kController), "Figure", world.log(), nullptr));
    }
    // Rounds to the nearest whole frame. Without the 0.5, a quotient just under 19 for 0.95 / 0.05
    // would be cut to 18 frames and the exact timings below would shift.
    void Run(float seconds, float dt = 0.05f) {
        int frames = int(seconds / dt + 0.5f);
        world.RunFrames(frames, dt);
    }
};

TEST(Animator, TransitionsFollowParametersAndExitTimes) {
    Figure f;
    EXPECT_EQ(f.world.log().ErrorCount(), 0);
    EXPECT_EQ(f.animator->currentStateName(), "Idle");
    f.Run(0.2f);
    f.animator->SetBool("IsShot", true);
    f.Run(0.1f);
    EXPECT_EQ(f.animator->currentStateName(), "Idle");  // ShotPower still 0
    f.animator->SetFloat("ShotPower", 0.5f);
    f.Run(0.05f);
    EXPECT_EQ(f.animator->currentStateName(), "Throw");
    // The frame that enters Throw leaves it at time 0, so these 19 frames bring it to 0.95, one
    // frame short of the exit time.
    f.Run(0.95f);
    EXPECT_EQ(f.animator->currentStateName(), "Throw");
    f.Run(0.05f);  // normalised time reaches 1: blend into Wait
    EXPECT_EQ(f.animator->currentStateName(), "Wait");
    EXPECT_TRUE(f.animator->IsInTransition());
    f.Run(0.5f);
    EXPECT_FALSE(f.animator->IsInTransition());

    // From any state; not again while the conditions hold (no re-entry of itself).
    f.animator->SetInt("ResultParam", 1);
    // ResultParam alone is not enough: the transition to Cheer needs both its conditions.
    f.Run(0.1f);
    EXPECT_EQ(f.animator->currentStateName(), "Wait");
    f.animator->SetBool("IsResult", true);
    f.Run(0.05f);
    EXPECT_EQ(f.animator->currentStateName(), "Cheer");
    f.Run(0.2f);
    // Four frames of 0.05 s are 0.2 s of a 0.5 s clip, hence 0.4. Had Cheer entered itself again
    // on each frame, the time would have stayed near 0.
    EXPECT_NEAR(f.animator->normalizedTime(), 0.4f, 1e-4f);

    // A trigger fires one transition and is used up.
    f.animator->SetBool("IsResult", false);
    // ShotPower is still 0.5, so a set IsShot would send Idle to Throw, just as a set IsResult
    // would send any state to Cheer. Both are cleared to leave Hop as the only way out.
    f.animator->SetBool("IsShot", false);
    f.animator->Play("Idle");
    f.animator->SetTrigger("Hop");
    f.Run(0.05f);
    EXPECT_EQ(f.animator->currentStateName(), "Hop");
    EXPECT_FALSE(f.animator->GetBool("Hop"));
    f.Run(0.25f);  // half a second of clip at speed 2
    EXPECT_EQ(f.animator->currentStateName(), "Idle");
    // A trigger still set would start a second hop from Idle within these frames.
    f.Run(0.2f);
    EXPECT_EQ(f.animator->currentStateName(), "Idle");
}

TEST(Animator, CurvesReadBackByNameAndTracksMoveTheChildren) {
    Figure f;
    f.Run(0.25f);
    EXPECT_NEAR(f.body->localPosition().y, 1.1f, 1e-4f);      // Idle halfway up
    EXPECT_FLOAT_EQ(f.animator->GetFloat("ShotMove"), 0.0f);  // Idle has no such curve
    f.animator->Play("Throw");
    // Play already gives the curve its value at the start of Throw, before a frame has run.
    EXPECT_FLOAT_EQ(f.animator->GetFloat("ShotMove"), 0.0f);
    f.Run(0.25f);
    EXPECT_NEAR(f.animator->GetFloat("ShotMove"), 0.25f, 1e-4f);
    // Step interpolation holds 0 until the key at 0.6; a linear curve would read about 0.42 here.
    EXPECT_FLOAT_EQ(f.animator->GetFloat("IsThrow"), 0.0f);
    EXPECT_NEAR(f.body->localPosition().y, 1.25f, 1e-4f);
    // A quarter of the way to -90 degrees is -22.5, which reads back as 337.5 because Euler angles
    // come back in the range 0 to 360.
    EXPECT_NEAR(f.arm->localEulerAngles().x, 360.0f - 22.5f, 1e-3f);
    // Throw is now at 0.25 + 0.35 = 0.6 s, exactly on the step key of IsThrow.
    f.Run(0.35f);
    EXPECT_FLOAT_EQ(f.animator->GetFloat("IsThrow"), 1.0f);  // the release frame
    f.animator->SetFloat("ShotMove", 5.0f);                  // driven by the curve: refused
    EXPECT_NEAR(f.animator->GetFloat("ShotMove"), 0.6f, 1e-4f);
    EXPECT_TRUE(f.world.log().ContainsPart("'ShotMove' is driven by a curve"));

    // Halfway through the 0.5 s blend from Throw's end pose into Wait (Idle's clip at 0.25 s).
    f.Run(0.4f);
    EXPECT_EQ(f.animator->currentStateName(), "Wait");
    f.Run(0.25f);
    // Equal weights of y = 2 and y = 1.1 give 1.55. Throw has to keep its last pose while it fades
    // out, or the sum would differ.
    EXPECT_NEAR(f.body->localPosition().y, 0.5f * 2.0f + 0.5f * 1.1f, 1e-3f);
}

TEST(Animator, EventsCallTheirMethodsOncePerPass) {
    Figure f;
    f.Run(3.2f);  // Idle loops: "breath" at 0, 1, 2, 3 and a step at 0.5, 1.5, 2.5
    EXPECT_EQ(f.probe->notes.size(), 4u);
    EXPECT_EQ(f.probe->steps, (std::vector<int>{7, 7, 7}));
    f.probe->steps.clear();
    f.animator->Play("Throw");
    f.Run(2.0f);  // not looping: its event once, then Wait (Idle's clip) from the start
    ASSERT_GE(f.probe->steps.size(), 1u);
    EXPECT_EQ(f.probe->steps[0], 1);
    // Wait adds 7s to the same list after Throw ends, so only the 1s are counted instead of
    // comparing the whole list.
    EXPECT_EQ(std::count(f.probe->steps.begin(), f.probe->steps.end(), 1), 1);

    // A single long frame still calls each passed event once.
    f.animator->Play("Idle");
    f.probe->steps.clear();
    // Steps the world directly, since Run would use short frames. The clip goes to 0.3 and then
    // 0.6, so only the second step crosses the event at 0.5.
    f.world.Step(0.3f);
    f.world.Step(0.3f);
    EXPECT_EQ(f.probe->steps, (std::vector<int>{7}));
}

TEST(Animator, PlayByNameJumpsAtOnceAndUnknownNamesAreErrors) {
    Figure f;
    f.Run(0.3f);
    // The second argument is a normalised start time: 0.5 puts Body halfway between y = 1 and y =
    // 2, with no frame run in between.
    f.animator->Play("Throw", 0.5f);
    EXPECT_EQ(f.animator->currentStateName(), "Throw");
    EXPECT_FLOAT_EQ(f.animator->normalizedTime(), 0.5f);
    EXPECT_NEAR(f.body->localPosition().y, 1.5f, 1e-4f);  // posed at once
    // Play can also be reached by name through a message, with the state name as its argument.
    f.world.SendMessage(*f.root, "Play", std::string("Wait"));
    EXPECT_EQ(f.animator->currentStateName(), "Wait");
    // The transition from Throw to Wait has a 0.5 s blend, but Play does not use transitions and
    // so jumps without one.
    EXPECT_FALSE(f.animator->IsInTransition());
    f.animator->Play("Dance");
    EXPECT_TRUE(f.world.log().ContainsPart("no state 'Dance'"));
    // An unknown name leaves the running state as it was.
    EXPECT_EQ(f.animator->currentStateName(), "Wait");
    f.animator->SetBool("Missing", true);
    // The repeat is deliberate: a missing parameter is reported once, so code that sets it every
    // frame does not flood the log.
    f.animator->SetBool("Missing", true);
    EXPECT_EQ(f.world.log().CountPart("parameter 'Missing' does not exist"), 1);

    // Event methods nobody on the object has are named when the animator starts.
    auto& mute = f.world.CreateGameObject("Mute");
    // Shares the controller of the first figure, but this object has no AnimProbe to answer its
    // events.
    mute.AddComponent<Animator>()->SetController(f.animator->controller());
    f.world.Step(0.01f);
    EXPECT_TRUE(f.world.log().ContainsPart("no method 'OnStep' on 'Mute'"));

    f.root->SetActive(false);  // an inactive figure holds still
    // Wait is about 0.01 s into its clip, so y is near 1.004. Another 0.3 s of playing would lift
    // it to about 1.124, which makes a figure that fails to hold still easy to see.
    float y = f.body->localPosition().y;
    f.Run(0.3f);
    EXPECT_FLOAT_EQ(f.body->localPosition().y, y);
}

// Puts several separate faults into one document and checks that each is reported with its path,
// so loading must go on after the first one.
TEST(AnimatorController, BadDataNamesTheFieldAndKeepsTheRest) {
    engine::Log log;
    log.SetCapture(true);
    log.SetStderrLevel(engine::LogLevel::None);
    auto c = AnimatorController::FromJson(Json::parse(R"({
      "parameters": [ { "name": "Speed", "type": "double" }, { "name": "On", "type": "bool" } ],
      "states": [ { "name": "A", "clip": "Nope" }, { "name": "B", "clip": "B" } ],
      "transitions": [ { "from": "A", "to": "C" }, { "from": "A", "to": "B", "conditions": [ { "parameter": "On", "mode": "greater" } ] },
                       { "from": "B", "to": "A" } ],
      "clips": { "B": { "tracks": [ { "path": "x", "position": [[0, [0, 0]]] } ], "loop": "yes" } }
    })"),
                                          "Anim/Bad", log, nullptr);
    EXPECT_TRUE(log.ContainsPart("Anim/Bad: parameters[0]: type must be"));
    EXPECT_TRUE(log.ContainsPart("Anim/Bad: states[0]: clip 'Nope' not found"));
    EXPECT_TRUE(log.ContainsPart("Anim/Bad: transitions[0]: unknown state"));
    EXPECT_TRUE(log.ContainsPart("transitions[1].conditions[0]: mode 'greater' does not fit parameter 'On'"));
    EXPECT_TRUE(log.ContainsPart("transitions[2]: needs conditions or an exit time"));
    EXPECT_TRUE(log.ContainsPart("clips.B: tracks[0].position key 0: bad value"));
    EXPECT_TRUE(log.ContainsPart("clips.B: loop: expected true or false"));
    // State A stays although its clip is missing; dropping it would shift the state list and break
    // the transition that leads to it.
    ASSERT_EQ(c->states.size(), 2u);
    // The transition to the unknown C and the one with the unfit condition are dropped. B to A is
    // reported too, but kept with an exit time in place of the conditions it lacks.
    ASSERT_EQ(c->transitions.size(), 1u);  // B -> A at its end
    EXPECT_TRUE(c->transitions[0].hasExitTime);
    // A parameter with a bad type is left out altogether, so the lookup gives -1.
    EXPECT_EQ(c->FindParameter("Speed"), -1);
}

}  // namespace
