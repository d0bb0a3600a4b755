// Timed sequences: waits in game and real time, time scale, nesting, stopping, owner death.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace engine;

namespace {

class Sequencer : public Behaviour {
public:
    std::vector<std::string> log;
    int ticks = 0;

    // The tag is taken by value because a coroutine copies its parameters into its frame. A
    // reference to a caller's temporary would dangle once the wait suspends.
    Task WaitGame(float s, std::string tag) {
        co_await Seconds{s};
        log.push_back(tag);
    }
    Task WaitReal(float s, std::string tag) {
        co_await RealSeconds{s};
        log.push_back(tag);
    }
    Task Inner(std::string tag) {
        log.push_back(tag + ":in");
        co_await NextFrame{};
        log.push_back(tag + ":out");
    }
    Task Outer() {
        log.push_back("outer:start");
        co_await Inner("a");
        co_await Inner("b");
        log.push_back("outer:end");
    }
    // The co_return alone makes this a coroutine, one that finishes without waiting for a frame.
    Task Instant() { co_return; }
    Task AfterInstant() {
        co_await Instant();
        log.push_back("after-instant");
    }
    // Counts before it waits, so starting it already adds one tick. It has no end of its own and
    // runs until something stops it.
    Task Ticker() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Task Fixed() {
        for (int i = 0; i < 3; ++i) {
            co_await FixedStep{};
            log.push_back("fixed");
        }
    }
    // Waits first so that the exception is raised while the world steps, not inside
    // StartCoroutine.
    Task Thrower() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    // Works only when started under the name "self". The stop arrives while the body is still
    // running, and the sequence must not resume after its next wait.
    Task StopsItself() {
        log.push_back("before");
        StopCoroutine("self");
        co_await NextFrame{};
        log.push_back("never");
    }
    static void Reflect(TypeInfo<Sequencer>&) {}
};

}  // namespace

ENGINE_REGISTER_COMPONENT(Sequencer);

namespace {

// Member order matters: the world is built over assets and seq is created in world, while
// destruction in reverse removes the world before its folder. The world owns seq, so the pointer
// is valid only as long as the object lives.
struct Fixture {
    coretest::TempAssets assets;
    std::unique_ptr<World> world = coretest::MakeWorld(assets);
    Sequencer* seq = world->CreateGameObject("S").AddComponent<Sequencer>();
};

TEST(Sequences, SecondsFollowGameTimeAndRealSecondsIgnoreTheTimeScale) {
    // The frame (at 60 fps) on which each one-second wait ends; -1: not within 10 s.
    struct Case {
        float timeScale;
        int gameFrame, realFrame;
    };
    // Game time per frame is timeScale / 60 s: at 0.5 a one-second wait takes 120 frames, at 2 it
    // takes 30, and at 0 it never ends. Real time needs 60 frames in every case.
    for (Case c : {Case{1.0f, 60, 60}, Case{0.5f, 120, 60}, Case{2.0f, 30, 60}, Case{0.0f, -1, 60}}) {
        Fixture f;
        f.world->time().timeScale = c.timeScale;
        f.seq->StartCoroutine(f.seq->WaitGame(1.0f, "game"));
        f.seq->StartCoroutine(f.seq->WaitReal(1.0f, "real"));
        int gameFrame = -1, realFrame = -1;
        for (int frame = 1; frame <= 600; ++frame) {
            f.world->Step(1.0f / 60);
            for (auto& e : f.seq->log) {
                // The log is scanned again each frame, so the check for a negative value keeps the
                // first frame on which the tag appeared.
                if (e == "game" && gameFrame < 0) gameFrame = frame;
                if (e == "real" && realFrame < 0) realFrame = frame;
            }
        }
        EXPECT_EQ(gameFrame, c.gameFrame) << "scale " << c.timeScale;
        EXPECT_EQ(realFrame, c.realFrame) << "scale " << c.timeScale;
        EXPECT_LE(f.seq->log.size(), 2u);
    }
}

TEST(Sequences, NestedStepsRunInOrderAndAFinishedChildContinuesAtOnce) {
    Fixture f;
    f.seq->StartCoroutine(f.seq->Outer());
    // No step has run yet: StartCoroutine itself carries the body, nested child included, up to
    // the first wait.
    EXPECT_EQ(f.seq->log, (std::vector<std::string>{"outer:start", "a:in"}));
    f.world->Step(1.0f / 60);
    // A single step ends the first child and enters the second, with no frame lost between them.
    EXPECT_EQ(f.seq->log, (std::vector<std::string>{"outer:start", "a:in", "a:out", "b:in"}));
    f.world->Step(1.0f / 60);
    EXPECT_EQ(f.seq->log.back(), "outer:end");
    f.seq->StartCoroutine(f.seq->AfterInstant());
    EXPECT_EQ(f.seq->log.back(), "after-instant");
}

TEST(Sequences, StopByHandleByNameAllAndFromInside) {
    Fixture f;
    SequenceHandle h = f.seq->StartCoroutine(f.seq->Ticker(), "tick");
    f.world->RunFrames(3);
    EXPECT_EQ(f.seq->ticks, 4);  // first step at start, then one per frame
    f.seq->StopCoroutine(h);
    f.world->RunFrames(3);
    EXPECT_EQ(f.seq->ticks, 4);
    EXPECT_FALSE(f.seq->IsCoroutineRunning(h));

    f.seq->StartCoroutine(f.seq->Ticker(), "tick");
    f.seq->StopCoroutine("tick");
    f.world->RunFrames(2);
    // The start added one tick to the earlier 4, and the stop by name came before any frame could
    // add more.
    EXPECT_EQ(f.seq->ticks, 5);

    f.seq->StartCoroutine(f.seq->Ticker());
    f.seq->StartCoroutine(f.seq->WaitGame(0.1f, "x"));
    f.seq->StopAllCoroutines();
    f.world->RunFrames(20);
    EXPECT_EQ(f.seq->ticks, 6);
    EXPECT_TRUE(f.seq->log.empty());

    f.seq->StartCoroutine(f.seq->StopsItself(), "self");
    f.world->RunFrames(2);
    EXPECT_EQ(f.seq->log, (std::vector<std::string>{"before"}));
}

TEST(Sequences, TheyEndWithTheirOwnerAndWithItsObjectsDeactivation) {
    Fixture f;
    f.seq->StartCoroutine(f.seq->Ticker());
    f.world->RunFrames(2);
    int ticks = f.seq->ticks;
    f.seq->gameObject().SetActive(false);
    f.seq->gameObject().SetActive(true);
    f.world->RunFrames(5);
    EXPECT_EQ(f.seq->ticks, ticks);  // deactivation ended it for good

    // Disabling the behaviour alone does not stop its sequences (classic engines agree).
    f.seq->StartCoroutine(f.seq->Ticker());
    f.seq->SetEnabled(false);
    f.world->RunFrames(2);
    // One tick from the start and two from the frames, all counted while the behaviour was
    // disabled.
    EXPECT_EQ(f.seq->ticks, ticks + 3);

    // Destroyed mid-wait: the frame is gone and nothing resumes (ASan watches this).
    f.seq->StartCoroutine(f.seq->WaitGame(0.5f, "late"));
    f.world->Destroy(f.seq->gameObject());
    f.world->RunFrames(60);
    // Looked up through the world because seq went with its object and must not be touched here.
    EXPECT_EQ(f.world->Find("S"), nullptr);
}

TEST(Sequences, FixedStepWaitsResumeAfterPhysicsStepsAndErrorsAreLogged) {
    Fixture f;
    f.seq->StartCoroutine(f.seq->Fixed());
    // 0.05 s holds two steps and leaves 0.01 s over. The next 0.02 s makes that 0.03 s, enough for
    // exactly one more step.
    f.world->Step(0.05f);  // two fixed steps of 0.02
    EXPECT_EQ(f.seq->log.size(), 2u);
    f.world->Step(0.02f);
    EXPECT_EQ(f.seq->log.size(), 3u);
    f.seq->StartCoroutine(f.seq->Thrower(), "thrower");
    f.world->RunFrames(2);
    EXPECT_TRUE(f.world->log().Contains("sequence 'thrower' of 'S' failed: boom"));
}

TEST(Frame, FixedStepsCatchUpAtMostAThirdOfASecondAndStopWhenPaused) {
    struct Case {
        float dt, scale;
        int frames;
        double fixedTime;
    };
    // Expected time is dt * scale * frames, except for the 2 s frame: it is cut to a third of a
    // second, which holds 16 whole steps of 0.02, or 0.32 s.
    for (Case c : {Case{1.0f / 60, 1, 60, 1.0}, Case{1.0f / 30, 1, 30, 1.0}, Case{2.0f, 1, 1, 0.32},
                   Case{1.0f / 60, 0, 60, 0.0}, Case{1.0f / 60, 2, 60, 2.0}, Case{0.02f, 0.5f, 100, 1.0}}) {
        Fixture f;
        f.world->time().timeScale = c.scale;
        f.world->RunFrames(c.frames, c.dt);
        // The tolerance is just over one fixed step, since rounding may leave the last step
        // undone.
        EXPECT_NEAR(f.world->time().fixedTime, c.fixedTime, 0.021) << "dt " << c.dt << " scale " << c.scale;
    }
}

}  // namespace
