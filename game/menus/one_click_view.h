#pragma once
// OneClickView: the promotion link. Each of its first four presses pays 50 coins and opens one of
// four pages in the browser; after the fourth it is gone for good.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Sprite;
}

namespace game {

class OneClickView : public engine::Behaviour {
  public:
    static constexpr int MaxClick = 4;
    static constexpr int ClickCoin = 50;

    std::string targetURL;  // first part of the address; from the link settings when left empty
    engine::Ref<engine::Sprite> clickSprite;

    static void Reflect(engine::TypeInfo<OneClickView>& t);

    void Awake() override;
    void Update() override;
    void OpenURL();

    // The page for a press made after `clickCount` earlier ones; empty when there is none.
    std::string PageAddress(int clickCount);

  private:
    std::vector<std::string> mPages;
    bool mOffered = false;  // a full set of pages at a web address
};

}  // namespace game
