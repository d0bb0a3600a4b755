// The outbound links: the promotion link's four paid presses, the more-games page, and the
// addresses that are never opened.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/menus/link_settings.h"
#include "game/menus/more_game_view.h"
#include "game/menus/one_click_view.h"
#include "game/save/save_data.h"
#include "support/temp_assets.h"

namespace {

using namespace game;

// Runs the two link buttons in a scratch world and keeps each address they open in `opened`, so
// nothing reaches a browser. A test picks the settings text, platform and language, adds its
// buttons, and runs one frame before it looks at whether they are shown. It then calls `OpenURL`
// directly and compares the addresses, the coins and the click count.
struct LinkWorld {
    // Declared before `world`, so it is destroyed after it and the world never outlives the folder
    // object it was pointed at.
    testsupport::TempAssets assets{"links"};
    std::unique_ptr<engine::World> world;
    GameManager* gm = nullptr;
    std::vector<std::string> opened;

    // The settings and the empty scene are written before the world exists, and the platform,
    // language and save folder are set before the manager is added, so whatever those read on
    // starting is the test's own.
    explicit LinkWorld(const std::string& settings, engine::PlatformKind kind = engine::PlatformKind::Android,
                       bool japanese = false) {
        assets.Write("Data/LinkSettings.json", settings);
        assets.Write("Scenes/Links.json", R"({ "objects": [] })");
        engine::WorldConfig config;
        config.assetRoots = {assets.dir()};
        world = std::make_unique<engine::World>(config);
        world->log().SetCapture(true);
        world->log().SetStderrLevel(engine::LogLevel::None);
        world->platform().kind = kind;
        if (japanese) world->platform().language = engine::SystemLanguage::Japanese;
        world->platform().dataDirectory = (assets.dir() / "save").string() + "/";
        std::filesystem::create_directories(assets.dir() / "save");
        // The callback holds `this`, so a LinkWorld must stay where it was built. Returning true
        // reports the address as opened.
        world->platform().openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        // An ASSERT cannot be used in a constructor, so a failed load is recorded and the setup
        // carries on.
        EXPECT_TRUE(world->LoadSceneNow("Links"));
        gm = world->CreateGameObject("GameManager").AddComponent<GameManager>();
        // The sums expected below start from these 100 coins.
        gm->GetPlayerData().money = 100;
    }
    template <class T>
    T* Button(const char* name) {
        return world->CreateGameObject(name).AddComponent<T>();
    }
    void Frame() { world->Step(0.05f); }
    // Reads the save folder through a second `SaveData`, so the count comes from what was written
    // and not from the manager's memory. The path must match the world's `dataDirectory`.
    int ClickCountOnDisk() {
        SaveLocation loc;
        loc.documentPath = (assets.dir() / "save").string() + "/";
        SaveData data(world->log(), loc);
        data.Load();
        return data.oneClickData.clickCount;
    }
};

// The promotion address is a prefix: platform word, page name, language and ".html" are joined to
// it, as in "app_" + "android" + "page4" + "_en.html".
const char* kSettings = R"({
  "promotionURL": "https://promo.example/app_",
  "promotionPages": ["page1", "page2", "page3", "page4"],
  "moreGamesURL": "http://games.example/"
})";

TEST(OneClickView, TheFourthPressPaysOpensTheLastPageAndTheLinkIsGone) {
    LinkWorld l(kSettings);
    // Three presses already counted make the next one the fourth: the count goes from 3 to 4 and
    // the coins from 100 to 150.
    l.gm->SetClickCount(3);
    auto* link = l.Button<OneClickView>("Promotion");
    l.Frame();
    ASSERT_TRUE(link->gameObject().activeSelf());
    link->OpenURL();
    EXPECT_EQ(l.gm->PlayerMoney(), 150);
    EXPECT_EQ(l.gm->ClickCount(), 4);
    // The test makes no save call of its own, so the press itself must have stored the count.
    EXPECT_EQ(l.ClickCountOnDisk(), 4);
    EXPECT_EQ(l.opened, (std::vector<std::string>{"https://promo.example/app_androidpage4_en.html"}));
    l.Frame();
    EXPECT_FALSE(link->gameObject().activeSelf());
    link->OpenURL();  // a late press pays nothing
    EXPECT_EQ(l.gm->PlayerMoney(), 150);
    EXPECT_EQ(l.opened.size(), 1u);
}

TEST(OneClickView, EachPressOpensThePageOfItsCountForThePlatformAndLanguage) {
    struct Case {
        engine::PlatformKind kind;
        bool japanese;
        const char* first;
    };
    // The Desktop row expects the "ipad" pages.
    const Case cases[] = {{engine::PlatformKind::IOS, false, "https://promo.example/app_iphonepage1_en.html"},
                          {engine::PlatformKind::Android, true, "https://promo.example/app_androidpage1_jp.html"},
                          {engine::PlatformKind::Desktop, false, "https://promo.example/app_ipadpage1_en.html"}};
    for (const Case& c : cases) {
        LinkWorld l(kSettings, c.kind, c.japanese);
        auto* link = l.Button<OneClickView>("Promotion");
        l.Frame();
        // No frame runs between the presses, so the limit has to hold without the button being
        // hidden first. The fifth opens nothing, and 100 + 4 * 50 gives the 300 below.
        for (int i = 0; i < 5; ++i) link->OpenURL();
        ASSERT_EQ(l.opened.size(), 4u);
        EXPECT_EQ(l.opened[0], c.first);
        EXPECT_NE(l.opened[1].find("page2"), std::string::npos);
        EXPECT_EQ(l.gm->PlayerMoney(), 300);  // 200 at most, ever
    }
}

TEST(OutboundLinks, AddressesThatAreNotPlainWebPagesHideTheButtonsAndOpenNothing) {
    // The rows cover empty addresses, schemes other than http and https, a space, a missing host,
    // and a well-formed promotion address with one page in place of four.
    const char* bad[] = {
        R"({"promotionURL": "", "promotionPages": ["a","b","c","d"], "moreGamesURL": ""})",
        R"({"promotionURL": "javascript:alert(1)//", "promotionPages": ["a","b","c","d"], "moreGamesURL": "file:///etc/"})",
        R"({"promotionURL": "https://x.example/a b", "promotionPages": ["a","b","c","d"], "moreGamesURL": "https:///"})",
        R"({"promotionURL": "https://x.example/", "promotionPages": ["a"], "moreGamesURL": "ftp://x.example/"})",
    };
    for (const char* settings : bad) {
        SCOPED_TRACE(settings);
        LinkWorld l(settings);
        auto* promo = l.Button<OneClickView>("Promotion");
        auto* more = l.Button<MoreGameView>("MoreGames");
        // A usable name, so that only the address can be the reason the button hides.
        more->targetName = {"golf"};
        l.Frame();
        EXPECT_FALSE(promo->gameObject().activeSelf());
        EXPECT_FALSE(more->gameObject().activeSelf());
        // Called past the hidden buttons, because `OpenURL` has to refuse by itself too.
        promo->OpenURL();
        more->OpenURL();
        EXPECT_TRUE(l.opened.empty());
        EXPECT_EQ(l.gm->PlayerMoney(), 100);
    }
}

TEST(OutboundLinks, APageNameThatWouldChangeTheAddressIsRefused) {
    LinkWorld l(R"({"promotionURL": "https://promo.example/", "promotionPages": ["p1", "../x", "p3", "p4"],
                    "moreGamesURL": "https://games.example/"})");
    // With one press counted the next page is the second, "../x", which would climb out of the
    // address's folder. Both base addresses are good here, so only the names can cause the
    // refusal.
    l.gm->SetClickCount(1);
    auto* promo = l.Button<OneClickView>("Promotion");
    auto* more = l.Button<MoreGameView>("MoreGames");
    // The "?" would turn the rest of the name into a query.
    more->targetName = {"golf?x=1"};
    l.Frame();
    promo->OpenURL();
    more->OpenURL();
    EXPECT_TRUE(l.opened.empty());
    EXPECT_EQ(l.gm->PlayerMoney(), 100);  // nothing paid for a page that cannot open
    EXPECT_EQ(l.gm->ClickCount(), 1);
}

TEST(MoreGameView, OpensTheHouseAdvertPageForThePlatform) {
    LinkWorld l(kSettings, engine::PlatformKind::IOS, true);
    auto* more = l.Button<MoreGameView>("MoreGames");
    // The expected address carries the first of the two names.
    more->targetName = {"bowling_isles", "golf_isles"};
    l.Frame();
    more->OpenURL();
    EXPECT_EQ(l.opened, (std::vector<std::string>{"http://games.example/apps/iphone_bowling_isles_jp.html"}));
}

// The scheme may be in capitals, but a host is required, and a line break, a quote or a non-ASCII
// letter is refused.
TEST(OutboundLinks, WebAddressCheck) {
    const std::pair<const char*, bool> cases[] = {
        {"https://a.example/", true},  {"HTTP://a.example/x_y.html", true}, {"http://", false},
        {"https:///x", false},         {"mailto:a@b.example", false},      {"https://a.example/\n", false},
        {"https://a.example/\"x", false}, {"https://a.example/é", false},   {"", false},
    };
    for (auto [url, ok] : cases) EXPECT_EQ(links::IsWebAddress(url), ok) << url;
}

}  // namespace
