/*
 * Walks the player character by the sign of the cursor's sideways movement, between a position
 * reset at set-up and another at the end.
 */
#include "game/tutorial/tutorial_move.h"

#include "engine/core/game_object.h"
#include "game/actors/player.h"
#include "game/tutorial/full_screen_touch.h"

namespace game {

void TutorialMove::SetUp() {
    player = engine::Ref<Player>(StagePlayer());
    if (player) player->ResetPosition();
    if (subMask) subMask->gameObject().SetActive(true);
    ShowVanishObjects(false);
}

void TutorialMove::Step(bool) {
    // A direction of +1, -1 or 0, not the distance the cursor moved.
    const float d = MoveCursorX();
    if (player) player->TutorialPlayerMove(engine::Vector3(d, 0, 0));
    AdvanceSegment();
}

void TutorialMove::End() {
    if (player) player->ResetPosition();
    ShowVanishObjects(true);
}

}  // namespace game

using game::TutorialMove;
ENGINE_REGISTER_COMPONENT(TutorialMove);
