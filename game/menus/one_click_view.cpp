/*
 * Offers the rewarded promotion link and counts its presses in the game manager, so the count is
 * shared with the saved game state. Awake decides whether the link can be offered, Update hides it
 * once the limit is reached, and OpenURL pays, counts, saves and then opens the page.
 */
#include "game/menus/one_click_view.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gui/sprite.h"
#include "game/core/game_manager.h"
#include "game/menus/link_settings.h"

namespace game {

void OneClickView::Reflect(engine::TypeInfo<OneClickView>& t) {
    t.Field("targetURL", &OneClickView::targetURL);
    t.Field("clickSprite", &OneClickView::clickSprite);
    t.Method("OpenURL", &OneClickView::OpenURL);
}
ENGINE_REGISTER_COMPONENT(OneClickView);

void OneClickView::Awake() {
    LinkSettings settings = LinkSettings::Load(world());
    // An address set on the component wins over the one in the settings.
    if (targetURL.empty()) targetURL = settings.promotionURL;
    mPages = settings.promotionPages;
    // Presses use pages 0 to 3, so a list shorter than MaxClick would leave a press without a
    // page.
    mOffered = links::IsWebAddress(targetURL) && int(mPages.size()) >= MaxClick;
    if (!mOffered) {
        // Nothing to open: the link is not offered.
        if (!targetURL.empty() || !mPages.empty())
            world().log().Errorf("promotion link hidden: needs an http or https address and {} pages", MaxClick);
        gameObject().SetActive(false);
    }
}

void OneClickView::Update() {
    // Checked on every update, which also covers a count that had already reached the limit when
    // the scene loaded.
    auto* gm = GameManager::Instance(world());
    if (gm && gm->ClickCount() >= MaxClick) gameObject().SetActive(false);
}

std::string OneClickView::PageAddress(int clickCount) {
    if (clickCount < 0 || clickCount >= MaxClick || clickCount >= int(mPages.size())) return {};
    const std::string& page = mPages[size_t(clickCount)];
    if (!links::IsPagePart(page)) {
        world().log().Errorf("promotion link: page '{}' is not a plain page name", page);
        return {};
    }
    // No separator is inserted: page "_a" on an English Android device ends in
    // "android_a_en.html".
    return targetURL + links::PlatformWord(world()) + page + links::LanguageSuffix(world()) + ".html";
}

void OneClickView::OpenURL() {
    auto* gm = GameManager::Instance(world());
    if (!gm || !mOffered) return;
    // The count before this press selects the page, so the first press reads page 0.
    const int count = gm->ClickCount();
    if (count >= MaxClick) return;
    const std::string url = PageAddress(count);
    if (!links::IsWebAddress(url)) return;  // pays only for a page it can show
    gm->AddPlayerMoney(ClickCoin);
    gm->SetClickCount(count + 1);
    // Saved before the browser opens, since the player may not come back to the app.
    gm->Save();
    links::Open(world(), url);
}

}  // namespace game
