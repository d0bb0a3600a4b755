/*
 * Builds the more-games page address at the moment of the press, so it follows the advert number
 * showing then. Awake keeps the base address and hides the object when there is no usable address
 * or no page name; OpenURL opens whatever PageAddress returns.
 */
#include "game/menus/more_game_view.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/menus/link_settings.h"

namespace game {

void MoreGameView::Reflect(engine::TypeInfo<MoreGameView>& t) {
    t.Field("targetName", &MoreGameView::targetName);
    t.Field("index", &MoreGameView::index);
    t.Method("OpenURL", &MoreGameView::OpenURL);
}
ENGINE_REGISTER_COMPONENT(MoreGameView);

void MoreGameView::Awake() {
    mBaseURL = LinkSettings::Load(world()).moreGamesURL;
    if (!links::IsWebAddress(mBaseURL) || targetName.empty()) {
        if (!mBaseURL.empty()) world().log().Errorf("more-games link hidden: '{}' is not an http or https address", mBaseURL);
        gameObject().SetActive(false);
    }
}

std::string MoreGameView::PageAddress() {
    // Without the advertising subsystem the rotation stays on its first entry.
    int number = 0;
    // Any nonzero index is folded to slot 1, so the port is asked for slot 0 or 1 only.
    if (auto* adverts = world().FindObjectOfType<HouseAdvertPort>()) number = adverts->CurrentNumber(index == 0 ? 0 : 1);
    // The number comes from another component, so it is checked against this list before indexing.
    if (number < 0 || number >= int(targetName.size())) {
        world().log().Errorf("more-games link: advert number {} has no entry in targetName ({} entries)", number,
                             targetName.size());
        return {};
    }
    const std::string& name = targetName[size_t(number)];
    if (!links::IsPagePart(name)) {
        world().log().Errorf("more-games link: '{}' is not a plain page name", name);
        return {};
    }
    // Name "abc" on an English iPhone adds "apps/iphone_abc_en.html"; the base has to bring its
    // own trailing slash.
    return mBaseURL + "apps/" + links::PlatformWord(world()) + "_" + name + links::LanguageSuffix(world()) + ".html";
}

void MoreGameView::OpenURL() {
    const std::string url = PageAddress();
    if (!url.empty()) links::Open(world(), url);
}

}  // namespace game
