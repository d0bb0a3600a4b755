/*
 * Holds one ball, one wear component and one model per slot, in parallel lists indexed by
 * BallParamType. Awake collects the wear components, Start registers the holder with the stage,
 * and ChangeBall then decides which slot is current. Calls about the current ball go through that
 * selection, while repair, life and rate queries name their slot. Lookups go through BallOf and
 * ParamOf, which give null for an absent slot, so the queries answer with a fallback instead of
 * failing.
 */
#include "game/actors/ball_selecter.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/actors/actor_hub.h"
#include "game/actors/ball.h"
#include "game/actors/ball_param.h"
#include "game/core/game_manager.h"

namespace game {

std::string BallSelecter::TextureFor(BallParamType type) {
    return fmt::format("{}{:03d}", kTexturePath, int(type));
}

void BallSelecter::Awake() {
    ballParamSet.clear();
    // A missing ball still adds a null entry, so ballParamSet keeps the same indices as balls.
    // Skipping it would shift the later slots and charge wear to the wrong ball.
    for (size_t i = 0; i < balls.size(); ++i) {
        Ball* b = balls[i].get();
        ballParamSet.emplace_back(b ? b->GetComponent<BallParam>() : nullptr);
        if (!b) {
            world().log().Errorf("BallSelecter '{}': balls[{}] is not set", name(), i);
            continue;
        }
        if (auto* rb = b->GetComponent<engine::Rigidbody>()) {
            rb->sleepVelocity = sleepVelocity;
            rb->sleepAngularVelocity = sleepAngularVelocity;
        }
    }
    // Only reported: a short list still works, because the lookups check their index against the
    // list's size.
    if (balls.size() != size_t(BallParamType::Num))
        world().log().Errorf("BallSelecter '{}': needs 3 balls (Normal, Power, Aim), has {}", name(),
                             balls.size());
}

void BallSelecter::Start() {
    if (GameManager* gm = hub::Game(world()); gm && gm->GetClassType() == ClassType::Num)
        gm->SetClassType(ClassType::Flat);  // a stage opened on its own plays as Flat
    // Accepted, the stage selects Normal and puts the holder in the player's hand.
    if (!hub::RegisterBallSelecter(world(), this)) world().Destroy(gameObject());
}

void BallSelecter::ChangeBall(BallParamType type) {
    // Scene calls arrive through ChangeBallByIndex as a plain int cast to the enum, so the range
    // is checked before anything changes. A bad index leaves the current slot selected and shown.
    if (int(type) < 0 || int(type) >= int(BallParamType::Num)) {
        world().log().Errorf("BallSelecter.ChangeBall: slot {} is out of range", int(type));
        return;
    }
    // Set even when the slot has no ball; CurrentBall then gives null and UseCurrentBall does
    // nothing.
    mSelectType = type;
    ShowSlotTexture(type);
    // Everything is switched off before the chosen slot is switched on, so the result doesn't
    // depend on which slot was showing before.
    for (auto& b : balls)
        if (b) b->gameObject().SetActive(false);
    for (auto& a : ballAppearanc)
        if (a) a->SetActive(false);
    if (Ball* b = BallOf(type)) b->gameObject().SetActive(true);
    if (size_t(type) < ballAppearanc.size() && ballAppearanc[size_t(type)])
        ballAppearanc[size_t(type)]->SetActive(true);
    if (GameManager* gm = hub::Game(world())) gm->SetLastUseBall(type);
}

// All three slot models share the kind's material, so one texture swap restyles whichever shows.
void BallSelecter::ShowSlotTexture(BallParamType type) {
    // A missing material or texture only leaves the old look: ChangeBall carries on and still
    // switches the ball and its model.
    auto material = world().assets().Load<engine::Material>(ballMaterial, true);
    if (!material) {
        world().log().Errorf("BallSelecter '{}': ballMaterial '{}' is not a material", name(), ballMaterial);
        return;
    }
    const std::string path = TextureFor(type);
    auto texture = world().assets().Load<engine::Texture>(path, true);
    if (!texture) {
        world().log().Errorf("BallSelecter '{}': texture '{}' is missing; the ball keeps its look", name(),
                             path);
        return;
    }
    material->mainTexture = texture;
}

Ball* BallSelecter::BallOf(BallParamType type) const {
    // A negative type becomes a huge size_t and fails the bounds check, so one comparison covers
    // both ends.
    size_t i = size_t(type);
    return i < balls.size() ? balls[i].get() : nullptr;
}

BallParam* BallSelecter::ParamOf(BallParamType type) const {
    size_t i = size_t(type);
    return i < ballParamSet.size() ? ballParamSet[i].get() : nullptr;
}

void BallSelecter::SetBallCamera(BallCameraPort* camera) {
    // Only the ball selected at this moment gets the camera; ChangeBall does not pass it on to the
    // next one.
    if (Ball* b = CurrentBall()) b->SetBallCamera(camera);
}

Ball* BallSelecter::CurrentBall() const {
    return BallOf(mSelectType);
}

void BallSelecter::UseCurrentBall() {
    if (BallParam* p = ParamOf(mSelectType)) p->Use();
}

int BallSelecter::RepairBall(BallParamType type, int haveMoney) {
    // Returns the coins to take from the player, so a slot without a wear component costs nothing.
    BallParam* p = ParamOf(type);
    return p ? p->Repair(haveMoney) : 0;
}

int BallSelecter::GetRepairCost(BallParamType type) const {
    BallParam* p = ParamOf(type);
    return p ? p->GetRepairCost() : 0;
}

int BallSelecter::GetLife(BallParamType type) const {
    // A slot without a wear component reads as 0 of 0 lives.
    BallParam* p = ParamOf(type);
    return p ? p->Life() : 0;
}

int BallSelecter::GetMaxLife(BallParamType type) const {
    BallParam* p = ParamOf(type);
    return p ? p->MaxLife() : 0;
}

float BallSelecter::GetPowerRate(BallParamType type) const {
    Ball* b = BallOf(type);
    // The fallbacks in this and the next three getters stand in only when the slot has no ball.
    return b ? b->PowerRate() : 15.0f;
}

float BallSelecter::GetBlurRate(BallParamType type) const {
    Ball* b = BallOf(type);
    return b ? b->BlurRate() : 3.0f;
}

float BallSelecter::GetBlurSpinRateMin(BallParamType type) const {
    Ball* b = BallOf(type);
    return b ? b->BlurSpinRateMin() : 1.0f;
}

float BallSelecter::GetBlurSpinRate(BallParamType type) const {
    Ball* b = BallOf(type);
    return b ? b->BlurSpinRate() : 0.3f;
}

void BallSelecter::Reflect(engine::TypeInfo<BallSelecter>& t) {
    t.Field("ballMaterial", &BallSelecter::ballMaterial);
    t.Field("weightType", &BallSelecter::weightType);
    t.Field("balls", &BallSelecter::balls);
    t.Field("ballAppearanc", &BallSelecter::ballAppearanc);
    t.Field("sleepVelocity", &BallSelecter::sleepVelocity);
    t.Field("sleepAngularVelocity", &BallSelecter::sleepAngularVelocity);
    // Bound to the int version, which casts and forwards to ChangeBall, so scene events can pass a
    // slot number.
    t.Method("ChangeBall", &BallSelecter::ChangeBallByIndex);
    t.Method("UseCurrentBall", &BallSelecter::UseCurrentBall);
}

}  // namespace game

using game::BallSelecter;
ENGINE_REGISTER_COMPONENT(BallSelecter);
