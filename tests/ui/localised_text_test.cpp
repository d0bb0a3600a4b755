// Localised sprite text: paged text assets by language, paging with and without looping, missing
// and broken texts, the two language folders in step, sprite rows centred on their mark.
#include <filesystem>
#include <set>

#include "engine/core/transform.h"
#include "engine/gui/sprite.h"
#include "engine/gui/text_mesh.h"
#include "game/ui/auto_string_sprit_setter.h"
#include "game/ui/auto_text_setter.h"
#include "game/ui/string_sprite.h"
#include "ui_support.h"

using namespace game;
using engine::SystemLanguage;

namespace {

std::string TextSetter(const std::string& name, const std::string& file, int pages, bool loop) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "TextMesh"},
        {"type": "AutoTextSetter", "textFileName": ")" + file + R"(", "pageNum": )" + std::to_string(pages) +
           R"(, "isLoop": )" + (loop ? "true" : "false") + "}]}";
}

}  // namespace

// One-page texts have no page suffix; Japanese devices read "jp/", every other language "en/".
TEST(LocalisedText, TheDeviceLanguagePicksTheFolder) {
    struct Case {
        SystemLanguage lang;
        const char* folder;
    } cases[] = {{SystemLanguage::English, "en/"}, {SystemLanguage::Japanese, "jp/"}, {SystemLanguage::Other, "en/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        uitest::UiWorld u;
        u.scratch.Write(std::string("Text/") + c.folder + "Note.txt", std::string("note in ") + c.folder);
        u.w->platform().language = c.lang;
        ASSERT_TRUE(u.Load(TextSetter("Note", "Note", 1, false)));
        EXPECT_EQ(u.Get<AutoTextSetter>("Note").PagePath(0), std::string("Text/") + c.folder + "Note");
        EXPECT_EQ(u.Get<engine::TextMesh>("Note").text, std::string("note in ") + c.folder);
    }
}

// Three pages: without looping the last page stays (and reloads); with looping it wraps both ways.
TEST(LocalisedText, PagingWithAndWithoutLooping) {
    uitest::UiWorld u;
    for (int i = 0; i < 3; ++i) u.scratch.Write("Text/en/Pages_" + std::to_string(i) + ".txt", "page " + std::to_string(i));
    ASSERT_TRUE(u.Load(TextSetter("Stop", "Pages", 3, false) + "," + TextSetter("Wrap", "Pages", 3, true)));
    for (const char* name : {"Stop", "Wrap"}) {
        SCOPED_TRACE(name);
        auto& t = u.Get<AutoTextSetter>(name);
        auto& mesh = u.Get<engine::TextMesh>(name);
        const bool loop = std::string(name) == "Wrap";
        EXPECT_EQ(mesh.text, "page 0");
        t.PrevPage();
        EXPECT_EQ(t.CurrentPage(), loop ? 2 : 0);
        EXPECT_EQ(mesh.text, loop ? "page 2" : "page 0");
        t.LoadText(0);
        t.NextPage();
        t.NextPage();
        EXPECT_EQ(mesh.text, "page 2");
        EXPECT_TRUE(t.IsLasPage());
        mesh.SetText("");
        t.NextPage();
        EXPECT_EQ(t.CurrentPage(), loop ? 0 : 2);
        EXPECT_EQ(mesh.text, loop ? "page 0" : "page 2") << "the page is loaded again even when it stays";
        EXPECT_EQ(t.IsLasPage(), !loop);
    }
    EXPECT_EQ(u.Count("Missing:"), 0) << u.Log();
}

// A missing asset logs "Missing:" and the path once and empties the display; a page count of 0
// or less counts as one page, with an error naming the text.
TEST(LocalisedText, MissingTextsAndBrokenPageCounts) {
    uitest::UiWorld u;
    u.scratch.Write("Text/en/Single.txt", "single");
    ASSERT_TRUE(u.Load(TextSetter("Gone", "NoSuchText", 2, false) + "," + TextSetter("Zero", "Single", 0, false)));
    auto& gone = u.Get<AutoTextSetter>("Gone");
    EXPECT_EQ(u.Get<engine::TextMesh>("Gone").text, "");
    gone.NextPage();
    gone.PrevPage();
    EXPECT_EQ(u.Count("Missing:Text/en/NoSuchText_0"), 1) << u.Log();
    EXPECT_EQ(u.Count("Missing:Text/en/NoSuchText_1"), 1) << u.Log();
    auto& zero = u.Get<AutoTextSetter>("Zero");
    EXPECT_EQ(zero.PageNum(), 1);
    EXPECT_EQ(u.Get<engine::TextMesh>("Zero").text, "single");
    EXPECT_EQ(u.Count("pageNum 0 of text \"Single\""), 1) << u.Log();
}

// Every text asset exists in both languages, and none is empty.
TEST(LocalisedText, TheTwoLanguageFoldersHoldTheSameTexts) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(STRIKE_SOURCE_ASSETS) / "Text";
    auto list = [&](const char* lang) {
        std::set<std::string> names;
        for (auto& e : fs::recursive_directory_iterator(root / lang)) {
            if (!e.is_regular_file()) continue;
            names.insert(fs::relative(e.path(), root / lang).string());
            EXPECT_GT(fs::file_size(e.path()), 0u) << e.path();
        }
        return names;
    };
    const auto en = list("en"), jp = list("jp");
    EXPECT_FALSE(en.empty());
    for (const auto& n : en) EXPECT_TRUE(jp.count(n)) << "jp/" << n << " is missing";
    for (const auto& n : jp) EXPECT_TRUE(en.count(n)) << "en/" << n << " is missing";
}

namespace {

// Three sprites, a mark point and a row component.
std::string Row(const std::string& component, float offset) {
    auto sprite = [](const char* name) {
        return std::string(R"({"name": ")") + name + R"(", "transform": {"position": [0, 7, 3]},
            "components": [{"type": "Sprite", "spriteName": "frame_star_on"}]})";
    };
    std::string rowField = component == "StringSprite"
                               ? R"("stringSpriteData": [{"descriptionLine": ["Row/A", "Row/B", "Row/C"],
                                    "descriptionLinePoint": "Row/Mark"}], "offSetX": )" +
                                     std::to_string(offset)
                               : R"("courseDescriptionLine1": ["Row/A", "Row/B", "Row/C"],
                                    "descriptionLinePoint": "Row/Mark")";
    return R"({"name": "Row", "components": [{"type": ")" + component + "\", " + rowField + R"(}],
        "children": [{"name": "Mark", "transform": {"position": [0, 99, 0]}}, )" +
           sprite("A") + "," + sprite("B") + "," + sprite("C") + "]}";
}

// Gives the row's sprites the widths 10, 20 and 30 through their scale.
void SetWidths(uitest::UiWorld& u) {
    const std::pair<const char*, float> widths[] = {{"Row/A", 10}, {"Row/B", 20}, {"Row/C", 30}};
    for (auto [name, w] : widths) {
        auto& s = u.Get<engine::Sprite>(name);
        ASSERT_GT(s.FrameSize().x, 0) << name;
        s.scale.x = w / s.FrameSize().x;
    }
}

}  // namespace

// Widths 10, 20, 30 around x = 0 sit at -25, -10 and 15; y and z stay; a hidden sprite takes no
// room; the gap is stretched by the horizontal factor and trails the last sprite.
TEST(LocalisedText, SpriteRowsCentreOnTheirMark) {
    for (const char* component : {"StringSprite", "AutoStringSpritSetter"}) {
        SCOPED_TRACE(component);
        uitest::UiWorld u;
        ASSERT_TRUE(u.Load(Row(component, 0)));
        SetWidths(u);
        u.w->Step(uitest::kDt);  // the setter aligns itself; StringSprite's owner asks it to
        if (auto* s = u.Obj("Row").GetComponent<StringSprite>()) s->SetAligned();
        auto x = [&](const char* n) { return u.Obj(std::string("Row/") + n).transform().localPosition().x; };
        EXPECT_NEAR(x("A"), -25, 1e-3);
        EXPECT_NEAR(x("B"), -10, 1e-3);
        EXPECT_NEAR(x("C"), 15, 1e-3);
        EXPECT_EQ(u.Obj("Row/A").transform().localPosition().y, 7);
        EXPECT_EQ(u.Obj("Row/A").transform().localPosition().z, 3);

        u.Obj("Row/B").SetActive(false);
        if (auto* s = u.Obj("Row").GetComponent<StringSprite>()) s->SetAligned();
        if (auto* s = u.Obj("Row").GetComponent<AutoStringSpritSetter>()) s->SetCenterAligned();
        EXPECT_NEAR(x("A"), -15, 1e-3);
        EXPECT_NEAR(x("C"), 5, 1e-3);
    }
    // 1080 wide on the 640 base: a gap of 4 becomes 6.75, after every sprite.
    uitest::UiWorld u(1080, 1920);
    ASSERT_TRUE(u.Load(Row("StringSprite", 4)));
    SetWidths(u);
    u.w->Step(uitest::kDt);
    auto& row = u.Get<StringSprite>("Row");
    EXPECT_NEAR(row.offSetX, 6.75f, 1e-4);
    row.SetAligned();
    const float g = 6.75f, sum = 60 + 3 * g;
    EXPECT_NEAR(u.Obj("Row/A").transform().localPosition().x, -sum / 2 + 5, 1e-3);
    EXPECT_NEAR(u.Obj("Row/C").transform().localPosition().x, -sum / 2 + 10 + g + 20 + g + 15, 1e-3);
}
