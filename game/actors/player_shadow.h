#pragma once
// PlayerShadow: the character's blob shadow, cast from the model's hip ("girl" or "man", then
// "kosi") straight down onto the "Ground" layer; hidden over a gap.
#include "game/actors/round_shadow.h"

namespace game {

class PlayerShadow final : public PlayerShadowPort {
  public:
    float raycastOffsetHeight = 1;

    static void Reflect(engine::TypeInfo<PlayerShadow>& t);
    void Start() override;
    void LateUpdate() override;

    void SetParentPlayer(PlayerPort* player) override;
    PlayerPort* ParentPlayer() const { return mParentPlayer.get(); }
    bool IsShown() const;

  private:
    engine::Vector3 Origin();
    engine::Ref<PlayerPort> mParentPlayer;
    GroundShadow mShadow;
    bool mWarned = false;
};

}  // namespace game
