/*
 * Fills and shows the window for a newly released course, taking all its values from the game
 * manager's unlock record. MissionOpen activates the object, writes the message in the device's
 * language and passes the same course to the embedded course window; MissionClose, reachable by
 * name through reflection, hides it again.
 */
#include "game/menus/mission_open_window.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gui/text_mesh.h"
#include "game/core/game_manager.h"
#include "game/menus/course_info_window_port.h"

namespace game {

void MissionOpenWindow::Reflect(engine::TypeInfo<MissionOpenWindow>& t) {
    t.Field("missionText", &MissionOpenWindow::missionText);
    t.Field("courseWindow", &MissionOpenWindow::courseWindow);
    t.Method("MissionClose", &MissionOpenWindow::MissionClose);
}
ENGINE_REGISTER_COMPONENT(MissionOpenWindow);

std::string MissionOpenWindow::MissionMessage(ClassType unlockClass, int unlockStageID, bool japanese) {
    static const char* const kClassNames[] = {"Flat", "UpDown", "Special"};
    const int c = int(unlockClass);
    // A class outside 0..2 gives an empty name instead of reading past the table.
    const char* name = (c >= 0 && c < 3) ? kClassNames[c] : "";
    // Stage IDs count from 0 and players see them from 1: UpDown with ID 2 reads "UpDown Course
    // No.3".
    std::string text = std::string("「") + name + " Course No." + std::to_string(unlockStageID + 1);
    text += japanese ? "」 を\n遊べるようになりました" : "」 \nNext course is now realeased!";
    return text;
}

void MissionOpenWindow::MissionOpen() {
    auto& w = world();
    // Activation comes before the manager lookup, so without a manager the window still appears,
    // with its texts unchanged.
    gameObject().SetActive(true);
    auto* gm = GameManager::Instance(w);
    if (!gm) return;
    const bool jp = w.platform().language == engine::SystemLanguage::Japanese;
    if (missionText) missionText->SetText(MissionMessage(gm->UnLockClass(), gm->UnLockStageID(), jp));
    if (courseWindow) {
        courseWindow->SetClassType(gm->UnLockClass());
        // The displayed number is ID + 1, matching the message, while GetMissionNo below takes the
        // 0-based ID.
        courseWindow->SetStageNo(gm->UnLockStageID() + 1);
        courseWindow->SetCourseInfo(gm->UnLockLimitType(), gm->UnLockLimitNum(), gm->UnLockClearType(),
                                    gm->UnLockClearNum(), gm->IsUnLockContinuityStrike());
        courseWindow->SetMissionCost(gm->UnLockMissionCost());
        courseWindow->SetPin(GameManager::GetMissionNo(gm->UnLockClass(), gm->UnLockStageID()));
    }
}

void MissionOpenWindow::MissionClose() {
    gameObject().SetActive(false);
}

}  // namespace game
