#pragma once
// PlayerMesh: sits on the animated model beside its Animator and receives the clips' events; it
// passes face and hand changes to the player only when the index changes.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class Player;

class PlayerMesh final : public engine::Behaviour {
  public:
    engine::Ref<Player> player;

    static void Reflect(engine::TypeInfo<PlayerMesh>& t);
    void ChangeFace(int index);
    void ChangeHand(int index);

  private:
    int mOldHandIndex = -1;
    int mOldFaceIndex = -1;
};

}  // namespace game
