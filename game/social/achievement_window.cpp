/*
 * Steps through a list of achievement names, showing one notice text at a time. Names are added
 * first, ShowUnlockAchievement opens the view, and each NextAchievement call moves mIndex on by
 * one until the list ends and the callback runs. No method here sets mIndex back, so names added
 * later carry on from that point.
 */
#include "game/social/achievement_window.h"

#include "engine/gui/text_mesh.h"
#include "game/ui/auto_text_setter.h"
#include "game/ui/language.h"
#include "game/ui/ui_callback.h"
#include "game/ui/window_animation.h"

namespace game {

void AchievementWindow::Start() {
    if (view) view->SetActive(false);
}

void AchievementWindow::ShowUnlockAchievement() {
    // With no name left to show, NextAchievement hides the view again and runs the callback at
    // once, so the caller still moves on.
    if (view) view->SetActive(true);
    NextAchievement();
}

void AchievementWindow::NextAchievement() {
    auto& w = world();
    w.log().Infof("{}, {}", mIndex, mUnlockAchievementList.size());
    if (mIndex < int(mUnlockAchievementList.size())) {
        if (window) window->StartInAnimation();
        const std::string path = std::string(RootPath) + LanguageFolder(w) + FolderPath +
                                 mUnlockAchievementList[size_t(mIndex)];
        // A missing text clears the label, so the previous notice does not stay up under the new
        // name.
        if (textMesh) textMesh->SetText(GetText(w, path).value_or(std::string()));
        w.log().Info("Achievement Open = " + path);
        // With two names, the first two calls show them and the third closes the window.
        ++mIndex;
    } else {
        if (view) view->SetActive(false);
        CallUiCallback(w, closedTarget, closedMethod);
    }
}

// Hides the view without running the callback or moving mIndex; a later show goes on with the next
// name.
void AchievementWindow::CloseUnlockAchievement() {
    if (view) view->SetActive(false);
}

bool AchievementWindow::IsShowing() const { return view && view->activeInHierarchy(); }

std::optional<std::string> AchievementWindow::GetText(engine::World& world, const std::string& path) {
    return AutoTextSetter::GetText(world, path);
}

void AchievementWindow::Reflect(engine::TypeInfo<AchievementWindow>& t) {
    t.Field("view", &AchievementWindow::view);
    t.Field("window", &AchievementWindow::window);
    t.Field("textMesh", &AchievementWindow::textMesh);
    t.Field("closedTarget", &AchievementWindow::closedTarget);
    t.Field("closedMethod", &AchievementWindow::closedMethod);
    t.Method("ShowUnlockAchievement", &AchievementWindow::ShowUnlockAchievement);
    t.Method("NextAchievement", &AchievementWindow::NextAchievement);
    t.Method("CloseUnlockAchievement", &AchievementWindow::CloseUnlockAchievement);
}

}  // namespace game

using game::AchievementWindow;
ENGINE_REGISTER_COMPONENT(AchievementWindow);
