#pragma once
// IntroductionGUI_en: the English mission card shown over the course fly-over: the course's name
// and its mission in word sprites ("_en"), composed once from the running stage.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/hud/hud_widget_ports.h"
#include "game/menus/course_label.h"

namespace engine {
class Sprite;
}

namespace game {

// The stage values a mission card reads.
struct MissionValues {
    LimitType limit = LimitType::Frame;
    int limitNum = 0;  // what is left of the limit when the card composes
    ClearType clear = ClearType::Score;
    int clearNum = 0;
    bool continuityStrike = false;
    int mapNo = 0;  // course name by map number, 1-based; 0: none
};
// From the running stage; the defaults when there is none.
MissionValues MissionOfStage(engine::World& world);

class IntroductionGUI_en : public engine::Behaviour {
  public:
    static constexpr const char* Suffix = "_en";

    course_label::Line courseDescriptionLine1;
    course_label::Line courseDescriptionLine2;
    course_label::Line courseDescriptionLine2Frame;
    std::vector<engine::Ref<engine::Transform>> descriptionLinePoint;
    std::vector<std::string> classNames;
    std::vector<std::string> limitNames;
    std::vector<std::string> conditionNames;
    std::vector<std::string> clearNames;
    std::vector<std::string> courseNames;  // name stems by map number - 1
    engine::Ref<NumberCounterPort> limitNum;
    engine::Ref<engine::Sprite> limitSprite;
    engine::Ref<engine::Sprite> conditionSprite;
    engine::Ref<NumberCounterPort> clearNum;
    engine::Ref<engine::Sprite> clearSprite;
    engine::Ref<engine::Sprite> classSprite;
    engine::Ref<engine::Sprite> courseSprite;
    engine::Ref<NumberCounterPort> courseNum;
    engine::Ref<engine::Sprite> doubleSprite;
    engine::Ref<engine::Sprite> turkeySprite;
    engine::Ref<engine::Sprite> fourceSprite;
    engine::Ref<engine::Sprite> getSprite;
    engine::Ref<engine::Sprite> withinSprite;
    engine::Ref<engine::Sprite> bySprite;
    engine::Ref<engine::Sprite> moreThanSprite;
    engine::Ref<engine::Sprite> knockDownMoreThan;
    engine::Ref<engine::Sprite> knockDownAllPins;
    engine::Ref<engine::GameObject> introductionWindow;

    static void Reflect(engine::TypeInfo<IntroductionGUI_en>& t);

    void Start() override { Compose(MissionOfStage(world())); }
    void Compose(const MissionValues& m);
    void SetCenterAligned(const course_label::Line& target_sprite, engine::Vector3 markPoint) {
        course_label::SetCenterAligned(target_sprite, markPoint);
    }
};

}  // namespace game
