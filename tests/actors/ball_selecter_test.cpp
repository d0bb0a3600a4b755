// The ball holder: every kind's holder loads, shows one slot's ball, wears and repairs its slots,
// and a second holder gives way.
#include <gtest/gtest.h>

#include "actor_test_support.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/texture.h"
#include "game/actors/ball.h"
#include "game/actors/ball_param.h"
#include "game/actors/ball_selecter.h"

using namespace engine;
using actortest::ActorWorld;
using game::BallParamType;
using game::BallSelecter;

namespace {

// Loads one holder from its kind's prefab on top of what the world already has, so a second call
// keeps the first holder. Names must differ for Find to tell them apart. The result is null when
// the object or its BallSelecter is absent. A failed load is only an EXPECT here, since ASSERT
// cannot be used in a function that returns a value.
BallSelecter* LoadHolder(ActorWorld& w, const std::string& kind, const std::string& name = "Holder") {
    Json scene = {{"objects", {{{"template", "Prefab/Ball/BallHolder" + kind}, {"name", name}}}}};
    EXPECT_TRUE(w->LoadSceneFromJson(scene, "holder", true));
    auto* go = w->Find(name);
    return go ? go->GetComponent<BallSelecter>() : nullptr;
}

TEST(BallSelecter, EveryKindsHolderCarriesThreeBallsOfItsKindAndShowsTheNormalOne) {
    for (const char* kind : {"Soccer", "AmericanFootball", "SuperBall", "Bawling", "BeachBall", "Kettle",
                             "Tire", "CushionCube", "Drum", "Can"}) {
        ActorWorld w;
        PhysicsSystem::Install(*w);
        auto* holder = LoadHolder(w, kind);
        ASSERT_NE(holder, nullptr) << kind;
        // The checks below look at the state after the holder's first frame, when one slot has
        // been chosen and the other balls are switched off.
        w->Step(1.0f / 60);
        EXPECT_EQ(w.ErrorCount(), 0) << kind;
        ASSERT_EQ(holder->balls.size(), 3u);
        // The index doubles as the BallParamType value: 0 is Normal, 1 Power, 2 Aim. The balls and
        // ballAppearanc lists must both keep that order.
        for (int slot = 0; slot < 3; ++slot) {
            auto* ball = holder->balls[slot].get();
            ASSERT_NE(ball, nullptr);
            // Slots are compared with slot 0 rather than with the kind's name, so this proves that
            // the three agree with each other.
            EXPECT_EQ(game::BallType(ball->Type()), holder->balls[0]->Type());
            EXPECT_EQ(ball->GetComponent<game::BallParam>()->ballType, BallParamType(slot));
            EXPECT_EQ(ball->GetComponent<Rigidbody>()->sleepVelocity, holder->sleepVelocity);
            EXPECT_EQ(ball->gameObject().activeSelf(), slot == 0);
            EXPECT_EQ(holder->ballAppearanc[slot]->activeSelf(), slot == 0);
            EXPECT_EQ(ball->appearance.get(), holder->ballAppearanc[slot].get());
            // A full pull gives about the ball's top speed.
            float speed = ball->PowerRate() / ball->GetComponent<Rigidbody>()->mass;
            // PowerRate acts as an impulse, so dividing by the mass gives a speed. The tolerance
            // is 5 percent: a ball with maxSpeed 10 may come out between 9.5 and 10.5.
            EXPECT_NEAR(speed, ball->maxSpeed, 0.05f * ball->maxSpeed) << kind;
        }
        EXPECT_EQ(holder->CurrentBallType(), BallParamType::Normal);
        EXPECT_EQ(holder->CurrentBall(), holder->balls[0].get());
    }
}

TEST(BallSelecter, ChangingSlotsSwapsBallAndModelAndWearFollowsTheSlot) {
    ActorWorld w;
    PhysicsSystem::Install(*w);
    auto* holder = LoadHolder(w, "Bawling");
    w->Step(1.0f / 60);
    holder->ChangeBall(BallParamType::Power);
    EXPECT_FALSE(holder->balls[0]->gameObject().activeSelf());
    EXPECT_TRUE(holder->balls[1]->gameObject().activeSelf());
    EXPECT_TRUE(holder->ballAppearanc[1]->activeSelf());
    EXPECT_EQ(w.stage->ball, holder->balls[1].get());  // becoming active makes it the current ball
    // Lets the newly shown ball run a frame before its lives are read.
    w->Step(1.0f / 60);
    int max = holder->GetMaxLife(BallParamType::Power);
    holder->UseCurrentBall();
    holder->UseCurrentBall();
    EXPECT_EQ(holder->GetLife(BallParamType::Power), max - 2);
    EXPECT_EQ(holder->GetLife(BallParamType::Normal), holder->GetMaxLife(BallParamType::Normal));
    int cost = holder->GetRepairCost(BallParamType::Power);
    EXPECT_GT(cost, 0);
    // The cost covers both missing lives. At 50 a life it is 100, and 99 buys nothing, although it
    // would pay for one life.
    EXPECT_EQ(holder->RepairBall(BallParamType::Power, cost - 1), 0);
    EXPECT_EQ(holder->RepairBall(BallParamType::Power, cost), cost);
    EXPECT_EQ(holder->GetLife(BallParamType::Power), max);
    EXPECT_EQ(BallSelecter::TextureFor(BallParamType::Aim), "Texture/Ball/ball_002");
}

// Returns the material itself, not a copy, so comparing two results by pointer tells whether two
// slots share it. Null means that the model has no Mesh child or that the child has no
// MeshRenderer or material; callers must check.
std::shared_ptr<Material> ShownMaterial(BallSelecter& holder, int slot) {
    auto* mesh = holder.ballAppearanc[size_t(slot)]->transform().Find("Mesh");
    auto* mr = mesh ? mesh->gameObject().GetComponent<MeshRenderer>() : nullptr;
    return mr ? mr->sharedMaterial() : nullptr;
}

TEST(BallSelecter, EachSlotPutsItsTextureOnTheSharedBallMaterial) {
    for (const char* kind : {"Bawling", "BeachBall", "Can"}) {
        ActorWorld w;
        PhysicsSystem::Install(*w);
        auto* holder = LoadHolder(w, kind);
        ASSERT_NE(holder, nullptr) << kind;
        w->Step(1.0f / 60);
        // The holder starts on slot 0, so beginning with 1 makes each call a real change. Ending
        // on 0 shows that the Normal texture is put back after the others.
        for (int slot : {1, 2, 0}) {
            holder->ChangeBall(BallParamType(slot));
            auto mat = ShownMaterial(*holder, slot);
            ASSERT_NE(mat, nullptr) << kind;
            ASSERT_NE(mat->mainTexture, nullptr) << kind << " slot " << slot;
            EXPECT_EQ(mat->mainTexture->assetPath, BallSelecter::TextureFor(BallParamType(slot))) << kind;
            // A path alone could belong to a texture without an image; a width above zero shows
            // that one was loaded.
            EXPECT_GT(mat->mainTexture->width(), 0) << kind;
            // The other slots' models share it, so they show the same texture.
            EXPECT_EQ(ShownMaterial(*holder, (slot + 1) % 3), mat) << kind;
        }
        EXPECT_EQ(w.ErrorCount(), 0) << kind;
    }
}

TEST(BallSelecter, AMissingSlotTextureIsLoggedAndTheBallKeepsItsLook) {
    // An explicit root list replaces the default one, which would also include the generated
    // assets.
    ActorWorld w(7, {STRIKE_SOURCE_ASSETS});  // no generated textures
    PhysicsSystem::Install(*w);
    auto* holder = LoadHolder(w, "Bawling");
    ASSERT_NE(holder, nullptr);
    w->Step(1.0f / 60);
    auto mat = ShownMaterial(*holder, 0);
    ASSERT_NE(mat, nullptr);
    // Whatever the material holds now, even no texture at all, must still be there after the
    // failed change. Slot 0's model is enough to look at, as the slots share one material.
    auto before = mat->mainTexture;
    holder->ChangeBall(BallParamType::Aim);
    EXPECT_TRUE(w.Logged("texture 'Texture/Ball/ball_002' is missing"));
    EXPECT_EQ(mat->mainTexture, before);
    EXPECT_TRUE(holder->balls[2]->gameObject().activeSelf());  // the slot still changes
}

// Both holders are loaded before the first step, so neither has run a frame when they meet, and
// the one loaded first must stay.
TEST(BallSelecter, ASecondHolderDestroysItself) {
    ActorWorld w;
    PhysicsSystem::Install(*w);
    auto* first = LoadHolder(w, "Soccer", "First");
    LoadHolder(w, "Soccer", "Second");
    w->Step(1.0f / 60);
    w->Step(1.0f / 60);
    EXPECT_EQ(w->Find("Second"), nullptr);
    // Comparing addresses shows that the survivor is the very object loaded first, not just one
    // with its name.
    EXPECT_EQ(w->Find("First"), &first->gameObject());
}

}  // namespace
