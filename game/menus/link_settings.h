#pragma once
// The addresses of the outbound links, read from the data asset "Data/LinkSettings". They name
// pages of other applications and a web site, so they are settings, never code. An address that
// is empty or not a plain http/https address leaves its link hidden.
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {
class World;
}

namespace game {

struct LinkSettings {
    static constexpr const char* AssetPath = "Data/LinkSettings";

    std::string promotionURL;                 // first part of the promotion pages' address
    std::vector<std::string> promotionPages;  // page suffix by press count 0..3
    std::string moreGamesURL;                 // base address of the more-games pages

    static void Reflect(engine::RecordInfo<LinkSettings>& r);
    // The settings of this run; empty ones (all links hidden) when the asset is missing.
    static LinkSettings Load(engine::World& world);
};

namespace links {
// True for an "http://" or "https://" address with a host and nothing but printable, unspaced
// characters: what the browser may be asked to open.
bool IsWebAddress(const std::string& url);
// True for a part appended to an address (a page or platform name): letters, digits, '_', '-', '.'.
bool IsPagePart(const std::string& part);
// "iphone" on iOS, "android" on Android, "ipad" elsewhere.
std::string PlatformWord(engine::World& world);
// "_jp" on a Japanese device, "_en" otherwise.
std::string LanguageSuffix(engine::World& world);
// Opens the address through the platform's URL opener, after checking it; false when refused.
bool Open(engine::World& world, const std::string& url);
}  // namespace links

}  // namespace game
