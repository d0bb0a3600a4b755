#pragma once
// MoreGameView: the more-games link; its page follows the house-advert rotation.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

// The house-advert rotation of the advertising subsystem: the number an advert slot shows now.
class HouseAdvertPort : public engine::Behaviour {
  public:
    virtual int CurrentNumber(int slot) const = 0;
};

class MoreGameView : public engine::Behaviour {
  public:
    std::vector<std::string> targetName;  // page names by house-advert number
    int index = 0;                        // 0: the first advert slot, any other value the second

    static void Reflect(engine::TypeInfo<MoreGameView>& t);

    void Awake() override;
    void OpenURL();

    // The page to open now; empty when there is none.
    std::string PageAddress();

  private:
    std::string mBaseURL;
};

}  // namespace game
