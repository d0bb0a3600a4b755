// The motion sample scene run headless as a player would see it: the bouncing ball changes
// colour at each landing, the figure cycles its states, music plays and keys play effects.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/gui/text_mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/samples/motion_figure.h"

TEST(SampleMotion, BouncesCyclesStatesAndPlaysSound) {
    engine::World world;
    world.log().SetCapture(true);
    world.log().SetStderrLevel(engine::LogLevel::Warning);
    ASSERT_TRUE(world.LoadSceneNow("SampleMotion"));
    EXPECT_EQ(world.log().ErrorCount(), 0);
    EXPECT_EQ(world.log().WarningCount(), 0);

    auto* ball = world.Find("Bouncer");
    auto* figure = world.Find("Figure");
    auto* board = world.Find("Sound Board");
    ASSERT_TRUE(ball && figure && board);
    auto* renderer = ball->GetComponent<engine::MeshRenderer>();
    auto* animator = figure->GetComponent<engine::Animator>();
    ASSERT_TRUE(renderer && animator);
    const engine::Color start = renderer->material().color;

    std::vector<std::string> states{animator->currentStateName()};
    float lowest = 10;
    engine::Color afterLanding = start;
    for (int frame = 0; frame < 60 * 9; ++frame) {
        if (frame == 30) world.input().Key("3", true);
        if (frame == 31) world.input().Key("3", false);
        world.Step(1.0f / 60);
        world.input().BeginFrame();
        lowest = std::min(lowest, ball->transform().position().y);
        if (frame == 60 * 2) afterLanding = renderer->material().color;  // first pass ends at 1.7 s
        if (states.back() != animator->currentStateName()) states.push_back(animator->currentStateName());
    }
    EXPECT_NEAR(lowest, 0.4f, 1e-3f);  // reaches the ground exactly at the end of each drop
    EXPECT_NE(afterLanding, start);
    auto* label = world.Find("Label")->GetComponent<engine::TextMesh>();
    EXPECT_EQ(label->GetText(), "Bounces: 5");  // one pass every 1.7 s over 9 s
    EXPECT_EQ(states, (std::vector<std::string>{"Idle", "Throw", "Cheer", "Wait", "Idle"}));
    EXPECT_EQ(figure->GetComponent<engine::samples::MotionFigure>()->releases, 1);

    // Two looping music sources and the key's effect (long over by now).
    auto sources = board->GetComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 10u);
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_TRUE(sources[1]->isPlaying());
    EXPECT_EQ(sources[0]->clip()->name(), "GameBGM");
    EXPECT_TRUE(world.log().Contains("play Coin"));
    EXPECT_FALSE(sources[2]->isPlaying());
    EXPECT_EQ(world.log().ErrorCount(), 0);
}
