/*
 * Builds the text rows of the service's screens out of game objects. Each call to BuildServiceRows
 * clears the root and creates one object per row with one text child per cell, so pointers to old
 * cells must not be kept. CourseLabel turns a mission number into a course name in the current
 * language.
 */
#include "game/social/service_screen_rows.h"

#include "engine/core/world.h"
#include "engine/gui/text_mesh.h"
#include "game/ui/language.h"

namespace game {

void BuildServiceRows(engine::World& world, engine::Transform& root,
                      const std::vector<std::vector<ServiceCell>>& rows, float step) {
    // Counting down keeps the remaining indexes right even if a destroyed child leaves the list at
    // once.
    for (int i = root.childCount() - 1; i >= 0; --i) world.Destroy(root.GetChild(i)->gameObject());
    for (size_t r = 0; r < rows.size(); ++r) {
        auto& row = world.CreateGameObject("Row" + std::to_string(r), &root);
        row.SetLayer(root.gameObject().layer());
        // With a step of 40, row 0 sits at the root's origin and row 2 at y = -80.
        row.transform().SetLocalPosition({0, -step * float(r), 0});
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const ServiceCell& cell = rows[r][c];
            auto& go = world.CreateGameObject("Cell" + std::to_string(c), &row.transform());
            go.SetLayer(row.layer());
            go.transform().SetLocalPosition({cell.x, cell.y, 0});
            auto* t = go.AddComponent<engine::TextMesh>();
            t->text = cell.text;
            t->fontSize = cell.fontSize;
            t->color = cell.color;
            t->outlineColor = {0.04f, 0.1f, 0.25f, 1};
            t->outlineWidth = 2;
            t->sortingLayer = "ForeGround";
            t->orderInLayer = 62;  // above the screen's panel (60)
            t->anchor = cell.align < 0 ? engine::TextAnchor::MiddleLeft
                        : cell.align > 0 ? engine::TextAnchor::MiddleRight
                                         : engine::TextAnchor::MiddleCenter;
        }
    }
}

std::string CourseLabel(engine::World& world, int missionNo) {
    static const char* en[] = {"Flat", "UpDown", "Special"};
    static const char* jp[] = {"フラット", "アップダウン", "スペシャル"};
    // Mission 203 gives class 1 and stage 3, so the label is "UpDown 4". Mission 99 gives class -1
    // and is shown as its plain number.
    const int cls = missionNo / 100 - 1, stage = missionNo % 100;
    if (cls < 0 || cls > 2) return std::to_string(missionNo);
    return std::string(IsJapanese(world) ? jp[cls] : en[cls]) + " " + std::to_string(stage + 1);
}

}  // namespace game
