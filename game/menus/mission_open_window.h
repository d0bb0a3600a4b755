#pragma once
// MissionOpenWindow: the result screen's window that announces the course a clear has released,
// with the course's own window (number, mission, cost, pins) below the message.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/game_types.h"

namespace engine {
class TextMesh;
}

namespace game {

class CourseInfoWindowPort;

class MissionOpenWindow : public engine::Behaviour {
  public:
    engine::Ref<engine::TextMesh> missionText;
    engine::Ref<CourseInfoWindowPort> courseWindow;

    static void Reflect(engine::TypeInfo<MissionOpenWindow>& t);

    void MissionOpen();
    void MissionClose();

    // 「UpDown Course No.3」 and the sentence of the language, on two lines.
    static std::string MissionMessage(ClassType unlockClass, int unlockStageID, bool japanese);
};

}  // namespace game
