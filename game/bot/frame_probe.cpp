#include "game/bot/frame_probe.h"

#include "engine/core/world.h"
#include "engine/platform/app.h"
#include "game/bot/bot_player.h"

namespace game {

namespace {

// Taken while the program loads, before main: the start of the run for the start-up figure.
const FrameProbe::Clock::time_point kProgramStart = FrameProbe::Clock::now();

double Ms(FrameProbe::Clock::time_point a, FrameProbe::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void SetUp(engine::World& world, const engine::AppOptions& o) {
    InstallFrameProbe(world, o.bot, o.seed ? *o.seed : 1u, float(o.botSkill));
    if (auto* probe = dynamic_cast<FrameProbe*>(world.Get<engine::InputFeed>()); probe && probe->Bot())
        probe->Bot()->Tutorial().skipTutorial = o.botSkipTutorial;
}

const bool kRegistered = (engine::RegisterWorldSetup(&SetUp), true);

}  // namespace

void FrameProbe::SetBot(std::unique_ptr<BotPlayer> bot) {
    mBot = std::move(bot);
}

void FrameProbe::Feed(engine::World& world, float dt) {
    if (!mPlacedLast) {
        // Every module has set the world up by now: hook in after them all, so the mark after
        // the fixed steps comes after the physics step.
        world.RemoveSubsystem(this);
        world.AddSubsystem(this);
        mPlacedLast = true;
    }
    const auto now = Clock::now();
    if (mHaveLast) mInterval.Add(Ms(mLastStart, now));
    mLastStart = now;
    mHaveLast = true;
    if (mBot) {
        mBot->Feed(world, dt);
        mBotMs += Ms(now, Clock::now());
    }
    mStart = Clock::now();
    mFixedEnd = mStart;
    mHadFixed = false;
    mInFrame = true;
}

void FrameProbe::FixedStep(engine::World&, float) {
    mFixedEnd = Clock::now();
    mHadFixed = true;
}

void FrameProbe::LateFrame(engine::World&, engine::FramePhase phase) {
    if (phase == engine::FramePhase::Animation) mScriptsEnd = Clock::now();
}

void FrameProbe::Render(engine::World& world) {
    if (!mInFrame) return;  // a frame stepped without the app's hosts (tests)
    mInFrame = false;
    const auto end = Clock::now();
    if (mFrames == 0) mFirstFrame = end;
    ++mFrames;
    mFrame.Add(Ms(mStart, end));
    mPhysics.Add(mHadFixed ? Ms(mStart, mFixedEnd) : 0.0);
    mScripts.Add(Ms(mHadFixed ? mFixedEnd : mStart, mScriptsEnd));
    mRender.Add(Ms(mScriptsEnd, end));
    // The summary is written once at exit; keep its figures fresh without a cost every frame.
    if (mFrames == 1 || mFrames % 120 == 0 || world.QuitRequested()) Publish(world);
}

void FrameProbe::Publish(engine::World& world) {
    auto* summary = world.Get<engine::RunSummary>();
    if (!summary || mFrames == 0) return;
    auto put = [&](const char* name, const Stat& s, long n) {
        summary->perf[name] = {{"meanMs", n > 0 ? s.sum / double(n) : 0.0}, {"worstMs", s.worst}};
    };
    summary->perf["measuredFrames"] = mFrames;
    put("frameCpu", mFrame, mFrames);
    put("physics", mPhysics, mFrames);
    put("scripts", mScripts, mFrames);
    put("render", mRender, mFrames);
    put("frameInterval", mInterval, mFrames - 1);
    const double meanInterval = mFrames > 1 ? mInterval.sum / double(mFrames - 1) : 0.0;
    summary->perf["framesPerSecond"] = meanInterval > 0 ? 1000.0 / meanInterval : 0.0;
    summary->perf["startupToFirstFrameSeconds"] = Ms(kProgramStart, mFirstFrame) / 1000.0;
    if (mBot) {
        summary->perf["botMs"] = mBotMs;
        summary->game["botThrows"] = mBot->ThrowsMade();
        summary->game["botFlicks"] = mBot->FlicksMade();
        summary->game["botWalks"] = mBot->WalksMade();
    }
}

void InstallFrameProbe(engine::World& world, bool bot, uint32_t seed, float skill) {
    auto probe = std::make_unique<FrameProbe>();
    if (bot) probe->SetBot(std::make_unique<BotPlayer>(seed, skill));
    FrameProbe* p = probe.get();
    world.Add<engine::InputFeed>(std::move(probe));
    world.AddSubsystem(p);
}

}  // namespace game
