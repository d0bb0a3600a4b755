/*
 * Holds the widgets and word lists of the Japanese card, and gets MissionValues, MissionOfStage
 * and the course_label types through the English card's header. Start composes once from the
 * running stage, while Compose also accepts values from any other caller.
 */
#pragma once
// IntroductionGUI_jp: the Japanese mission card shown over the course fly-over ("_jp" words).
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/menus/introduction_gui_en.h"

namespace game {

class IntroductionGUI_jp : public engine::Behaviour {
  public:
    // Joined to each name stem: "03_knock_down_all_pins" becomes "03_knock_down_all_pins_jp".
    static constexpr const char* Suffix = "_jp";

    course_label::Line courseDescriptionLine1;
    course_label::Line courseDescriptionLine2;
    std::vector<engine::Ref<engine::Transform>> descriptionLinePoint;
    std::vector<std::string> classNames;
    std::vector<std::string> limitNames;
    // Indexed by ClearType, like clearNames, so reordering that enum means reordering both lists.
    std::vector<std::string> conditionNames;
    std::vector<std::string> clearNames;
    // Stems without the language suffix, stored at map number - 1.
    std::vector<std::string> courseNames;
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
    engine::Ref<engine::GameObject> introductionWindow;

    static void Reflect(engine::TypeInfo<IntroductionGUI_jp>& t);

    void Start() override { Compose(MissionOfStage(world())); }
    void Compose(const MissionValues& m);
    void SetCenterAligned(const course_label::Line& target_sprite, engine::Vector3 markPoint) {
        course_label::SetCenterAligned(target_sprite, markPoint);
    }
};

}  // namespace game
