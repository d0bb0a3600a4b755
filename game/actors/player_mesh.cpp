/*
 * Forwards face and hand changes to the player, dropping an index equal to the last one so that
 * repeats do no work. The index is remembered even when no player is set.
 */
#include "game/actors/player_mesh.h"

#include "game/actors/player.h"

namespace game {

void PlayerMesh::Reflect(engine::TypeInfo<PlayerMesh>& t) {
    t.Field("player", &PlayerMesh::player);
    t.Method("ChangeFace", &PlayerMesh::ChangeFace);
    t.Method("ChangeHand", &PlayerMesh::ChangeHand);
}

void PlayerMesh::ChangeFace(int index) {
    if (index == mOldFaceIndex) return;
    mOldFaceIndex = index;
    if (player) player->ChangeFace(index);
}

void PlayerMesh::ChangeHand(int index) {
    if (index == mOldHandIndex) return;
    mOldHandIndex = index;
    if (player) player->ChangeHand(index);
}

ENGINE_REGISTER_COMPONENT(PlayerMesh);

}  // namespace game
