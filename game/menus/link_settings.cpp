/*
 * Loads the link settings and supplies the pieces from which the link views build a page address.
 * A view joins a base address with the platform word, a page name accepted by IsPagePart and the
 * language suffix, then passes the result to Open, which checks the finished address before the
 * platform gets it.
 */
#include "game/menus/link_settings.h"

#include <cctype>

#include "engine/core/world.h"

namespace game {

void LinkSettings::Reflect(engine::RecordInfo<LinkSettings>& r) {
    r.Field("promotionURL", &LinkSettings::promotionURL);
    r.Field("promotionPages", &LinkSettings::promotionPages);
    r.Field("moreGamesURL", &LinkSettings::moreGamesURL);
}

LinkSettings LinkSettings::Load(engine::World& world) {
    if (auto data = world.assets().LoadData<LinkSettings>(AssetPath)) return *data;
    return {};
}

namespace links {

bool IsWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
    size_t rest = 0;
    if (lower.rfind("https://", 0) == 0)
        rest = 8;
    else if (lower.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/') return false;  // no host
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x7f up are refused too, so non-ASCII characters have to arrive already
        // encoded.
        if (u <= 0x20 || u >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
    }
    return true;
}

bool IsPagePart(const std::string& part) {
    // Slash, colon and '?' fail here, so a part cannot add a path level or a query; an empty part
    // passes.
    for (char c : part)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

std::string PlatformWord(engine::World& world) {
    switch (world.platform().kind) {
        case engine::PlatformKind::IOS:
            return "iphone";
        case engine::PlatformKind::Android:
            return "android";
        default:
            return "ipad";
    }
}

std::string LanguageSuffix(engine::World& world) {
    return world.platform().language == engine::SystemLanguage::Japanese ? "_jp" : "_en";
}

bool Open(engine::World& world, const std::string& url) {
    if (!IsWebAddress(url)) {
        world.log().Errorf("link refused: '{}' is not an http or https address", url);
        return false;
    }
    auto& opener = world.platform().openUrl;
    if (!opener) {
        world.log().Warning("link: this platform opens no web pages");
        return false;
    }
    return opener(url);
}

}  // namespace links

}  // namespace game
