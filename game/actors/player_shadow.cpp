/*
 * Each frame picks the point the ground ray starts from: the "kosi" node of the player's model, or
 * the player's own position when the model or that node is missing. GroundShadow does the casting,
 * placing and hiding, and Start has to set it up before the first LateUpdate.
 */
#include "game/actors/player_shadow.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"

namespace game {

void PlayerShadow::Reflect(engine::TypeInfo<PlayerShadow>& t) {
    t.Field("raycastOffsetHeight", &PlayerShadow::raycastOffsetHeight);
}

void PlayerShadow::Start() {
    mShadow.Init(*this);
}

void PlayerShadow::SetParentPlayer(PlayerPort* player) {
    mParentPlayer = player;
    // Lets the new player log its own missing node once.
    mWarned = false;
}

engine::Vector3 PlayerShadow::Origin() {
    engine::Transform& p = mParentPlayer->transform();
    engine::Transform* model = p.Find("girl");
    if (!model) model = p.Find("man");
    const char* missing = nullptr;
    engine::Transform* hip = nullptr;
    if (!model)
        missing = "no obj1";
    else if (!(hip = model->Find("kosi")))
        missing = "no body";
    if (missing) {
        if (!mWarned) world().log().Info(missing);  // once per player, not every frame
        mWarned = true;
        return p.position();
    }
    return hip->position();
}

void PlayerShadow::LateUpdate() {
    engine::Vector3 origin;
    const bool has = bool(mParentPlayer);
    if (has) origin = Origin();
    // A null origin tells Place that there is no player, and it hides the blob.
    mShadow.Place(*this, has ? &origin : nullptr, raycastOffsetHeight);
}

bool PlayerShadow::IsShown() const {
    return mShadow.renderer && mShadow.renderer->enabled();
}

ENGINE_REGISTER_COMPONENT(PlayerShadow);

}  // namespace game
