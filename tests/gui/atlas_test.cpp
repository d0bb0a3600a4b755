// The generated atlases against their manifests, the names the game's code asks for, and the
// generator's refusal of bad entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "atlas_packer.h"
#include "engine/core/log.h"
#include "engine/gui/rgba_image.h"
#include "engine/gui/sprite_atlas.h"
#include "engine/gui/text_raster.h"
#include "manifest.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A file that cannot be opened reaches the parser as empty input, and json::parse throws on that
// as it does on malformed text, so a missing file fails the calling test without a check here.
json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

// Takes only the files ending in .json directly in the folder, since directory_iterator does not
// descend into subfolders.
std::vector<fs::path> Manifests() {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(fs::path(STRIKE_SOURCE_ASSETS) / "Gui/Manifests"))
        if (e.path().extension() == ".json") out.push_back(e.path());
    // Directory order is unspecified, so sorting gives the same order of checks and failure
    // messages on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

// Manifests come from the source assets and the atlases from the generated ones, so a test that
// pairs the two compares the generator's input with its output.
fs::path AtlasDir() {
    return fs::path(STRIKE_GENERATED_ASSETS) / "Gui/Atlas";
}

// Maps the font names that manifest entries use to files. A name outside this table, such as
// "comic" in the bad entries below, has to be refused by the generator.
atlasgen::FontTable Fonts() {
    fs::path d(STRIKE_FONT_DIR);
    return {{"sans", (d / "DejaVuSans.ttf").string()},
            {"sans-bold", (d / "DejaVuSans-Bold.ttf").string()},
            {"gothic", (d / "IPAGothic.ttf").string()}};
}

}  // namespace

// Every sprite a manifest declares is in the atlas built from it, at its declared size, inside
// its page and overlapping no other there; the atlas holds nothing else. A page holds one
// language's sprites (or those of neither) and one group's, as the game uploads them.
TEST(GuiAtlases, HoldEveryManifestNameAtItsDeclaredSize) {
    auto manifests = Manifests();
    // Without this an empty folder would pass, as the loop below would have nothing to check.
    ASSERT_FALSE(manifests.empty());
    json index = ReadJson(AtlasDir() / "index.json");
    // Looks only at the last three characters: "ok_en" gives "en", "digit_0" gives an empty
    // string. The result is compared directly with the page's "language" value, so a page of
    // neutral sprites must carry an empty string there.
    auto languageOf = [](const std::string& n) {
        for (const char* l : {"en", "jp"})
            if (n.size() > 3 && n.substr(n.size() - 3) == std::string("_") + l) return std::string(l);
        return std::string();
    };
    for (const fs::path& m : manifests) {
        SCOPED_TRACE(m.string());
        std::string stem = m.stem().string();
        EXPECT_NE(std::find(index["atlases"].begin(), index["atlases"].end(), stem), index["atlases"].end());
        json frames = ReadJson(AtlasDir() / (stem + ".json"));
        // Pages are a non-empty array even when one picture is enough. The assert stops here
        // because the page numbers read below index this array.
        ASSERT_TRUE(frames["pages"].is_array() && !frames["pages"].empty());
        std::vector<engine::RgbaImage> pages;
        for (const json& p : frames["pages"]) {
            std::string err;
            // Loaded in array order, so a sprite's page number indexes both this vector and
            // frames["pages"].
            pages.push_back(engine::RgbaImage::LoadPng((AtlasDir() / p["image"].get<std::string>()).string(), &err));
            ASSERT_FALSE(pages.back().empty()) << err;
            EXPECT_EQ(p["width"].get<int>(), pages.back().width());
            EXPECT_EQ(p["height"].get<int>(), pages.back().height());
        }
        auto declared = atlasgen::ManifestSprites(m.string(), ReadJson(m));
        // Equal counts, together with the lookup of each declared name below, show that the atlas
        // holds nothing extra, as long as the declared names are distinct.
        EXPECT_EQ(frames["sprites"].size(), declared.size());
        // Rectangles seen so far on each page, as x, y, width, height. They start afresh for each
        // manifest, since page numbers are local to one atlas.
        std::map<int, std::vector<std::array<int, 4>>> rects;
        std::map<int, std::set<std::pair<std::string, std::string>>> kinds;  // language, group
        for (const auto& d : declared) {
            ASSERT_TRUE(frames["sprites"].contains(d.name)) << d.name;
            const json& f = frames["sprites"][d.name];
            int page = f["page"], x = f["x"], y = f["y"], w = f["w"], h = f["h"];
            // Must come before the indexing on the next line and has to be an assert: with an
            // out-of-range page number, going on would read past the vector.
            ASSERT_TRUE(page >= 0 && page < int(pages.size())) << d.name;
            const engine::RgbaImage& pic = pages[size_t(page)];
            // A declared width of zero or less means there is no fixed size to compare with; such
            // a sprite still has to pass the checks that its packed size is above zero.
            if (d.width > 0) {
                EXPECT_EQ(w, d.width) << d.name;
                EXPECT_EQ(h, d.height) << d.name;
            }
            EXPECT_GT(w, 0) << d.name;
            EXPECT_GT(h, 0) << d.name;
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= pic.width() && y + h <= pic.height()) << d.name;
            // Each sprite is tested against the earlier ones on its page, so each pair is compared
            // once. The strict comparisons let neighbours touch: with x 0 and width 10 beside a
            // sprite at x 10, 10 < 10 is false and there is no overlap.
            for (auto& r : rects[page])
                EXPECT_FALSE(x < r[0] + r[2] && r[0] < x + w && y < r[1] + r[3] && r[1] < y + h)
                    << d.name << " overlaps another sprite";
            rects[page].push_back({x, y, w, h});
            kinds[page].insert({languageOf(d.name), d.pageGroup});
            EXPECT_EQ(frames["pages"][size_t(page)]["language"], languageOf(d.name)) << d.name;
            // Any alpha above zero counts, so one faint pixel is enough; this catches only sprites
            // that came out fully transparent.
            int opaque = 0;
            for (int yy = y; yy < y + h; ++yy)
                for (int xx = x; xx < x + w; ++xx) opaque += pic.at(xx, yy).a > 0;
            EXPECT_GT(opaque, 0) << d.name << " is blank";
        }
        // The set keeps distinct pairs, so a size of one means that every sprite on the page has
        // the same language and the same group.
        for (auto& [page, k] : kinds) EXPECT_EQ(k.size(), 1u) << "page " << page << " mixes languages or groups";
    }
}

// The names the game's scripts set by code, each in some atlas.
TEST(GuiAtlases, HoldTheSpriteNamesTheGameAsksFor) {
    // Names from all atlases are pooled, so moving a sprite from one manifest to another does not
    // break this test.
    std::set<std::string> all;
    for (const fs::path& m : Manifests()) {
        json frames = ReadJson(AtlasDir() / (m.stem().string() + ".json"));
        for (auto& [name, f] : frames["sprites"].items()) all.insert(name);
    }
    // Names are matched whole and letter for letter, so odd spellings and the trailing underscore
    // of "botton_a_ball_" have to stay exactly as the manifests have them.
    std::vector<std::string> wanted = {"score_strike",
                                       "score_spear",
                                       "num_s_gutter",
                                       "num_s_miss",
                                       "score_now",
                                       "score_now_l",
                                       "botton_a_ball_",
                                       "botton_a_ball_nomal",
                                       "botton_a_ball_heavy",
                                       "botton_a_ball_courve",
                                       "moji_course_flat",
                                       "moji_course_updown",
                                       "moji_course_special",
                                       "result_ster_on",
                                       "botton_agree_jp",
                                       "botton_agree_en",
                                       "frame_flat",
                                       "frame_updown",
                                       "frame_special",
                                       "frame_star_on",
                                       "frame_star_off",
                                       "samune_course_000",
                                       "samune_course_101",
                                       "samune_pin_101",
                                       "samune_pin_208",
                                       "ball_set_m_00_jp",
                                       "ball_set_l_01_en",
                                       "ball_set_h_02_jp",
                                       "03_knock_down_all_pins_s_jp",
                                       "03_knock_down_all_pins_jp"};
    // Three runs with four suffixes give twelve names, from "03_get_the_double_s_en" to
    // "03_get_the_fourth_jp".
    for (const char* run : {"03_get_the_double", "03_get_the_turkey", "03_get_the_fourth"})
        for (const char* suffix : {"_s_en", "_s_jp", "_en", "_jp"})
            wanted.push_back(std::string(run) + suffix);
    // Each prefix gives eleven names, the ten digits and "mugen": "num_s_0" to "num_s_9", then
    // "num_s_mugen".
    for (const char* prefix : {"num_s_", "num_m_", "num_l_", "num_coin_", "num_red_"}) {
        for (int d = 0; d <= 9; ++d) wanted.push_back(prefix + std::to_string(d));
        wanted.push_back(std::string(prefix) + "mugen");
    }
    for (const char* bonus : {"moji_bonus_star1", "moji_bonus_star2", "moji_bonus_star3"})
        for (const char* lang : {"_jp", "_en"}) wanted.push_back(std::string(bonus) + lang);
    // An expectation, not an assert, so one run lists all the missing names.
    for (const std::string& w : wanted) EXPECT_TRUE(all.count(w)) << w;
}

// Japanese labels are drawn with real glyphs: each character differs from the box a font draws for
// a character it lacks, and DejaVu (no kana) would draw exactly those boxes.
TEST(GuiText, JapaneseLabelHasGlyphsNotTofu) {
    engine::FontCache cache;
    auto fonts = Fonts();
    // The error check cannot be an assert, because gtest's asserts return without a value and this
    // lambda returns an image.
    auto draw = [&](const std::string& font, const std::string& text) {
        engine::TextStyle st;
        st.fontPath = font;
        st.size = 40;
        std::string err;
        engine::RgbaImage img = engine::RasterText(cache, text, st, &err);
        EXPECT_FALSE(img.empty()) << err;
        return img;
    };
    // Compares the shape through alpha alone and ignores colour. The size test comes first so that
    // both images can be read with the same coordinates; images of different sizes count as
    // different.
    auto same = [](const engine::RgbaImage& a, const engine::RgbaImage& b) {
        if (a.width() != b.width() || a.height() != b.height()) return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.at(x, y).a != b.at(x, y).a) return false;
        return true;
    };
    const std::string lacking = "\xEE\x80\x80";  // U+E000, in no font we ship
    // Confirms first that both fonts really lack this character. If one had a glyph for it, the
    // reference images below would not show the missing-character box and the comparisons would
    // prove nothing.
    for (const std::string& font : {fonts["gothic"], fonts["sans"]}) {
        std::string err;
        ASSERT_EQ(cache.MissingGlyphs(font, lacking, &err).size(), 1u) << font;
    }
    engine::RgbaImage gothicTofu = draw(fonts["gothic"], lacking);
    engine::RgbaImage sansTofu = draw(fonts["sans"], lacking);
    for (const std::string ch : {"ス", "ト", "ラ", "イ", "ク", "島", "投"}) {
        SCOPED_TRACE(ch);
        engine::RgbaImage glyph = draw(fonts["gothic"], ch);
        // A blank image would also differ from the box, so the glyph must have a fair number of
        // solid pixels before that difference means anything.
        EXPECT_GT(glyph.CountOpaque(128), 20);
        EXPECT_FALSE(same(glyph, gothicTofu));
        EXPECT_TRUE(same(draw(fonts["sans"], ch), sansTofu));  // the comparison does see tofu
    }
}

// Bad entries stop the generator with the manifest and the entry named.
TEST(GuiAtlases, BadEntriesNameTheManifestAndEntry) {
    // The entry is the JSON of a single sprite; the message is a part of the error text expected
    // for it, not the whole.
    struct Case {
        const char* entry;
        const char* message;
    };
    // One bad part is enough for refusal: "empty_jp" has good English text, and "flat" has only
    // its width at zero. The "tofu" character is U+5CF6, which the gothic font draws in the label
    // test above but "sans" lacks.
    const Case cases[] = {
        {R"({"name": "no_font", "label": {"text": "Hi", "font": "comic"}})", "missing font \"comic\""},
        {R"({"name": "empty", "label": {"text": ""}})", "empty text"},
        {R"({"name": "empty_jp", "label": {"text": {"en": "Hi", "jp": ""}}})", "empty text"},
        {R"({"name": "flat", "panel": {"size": [0, 40]}})", "size 0 x 40 must be above zero"},
        {R"({"name": "small", "label": {"text": "Hi", "fontSize": 0}})", "font size 0 must be above zero"},
        {R"({"name": "tofu", "label": {"text": "島", "font": "sans"}})", "has no glyph for U+5CF6"},
    };
    engine::FontCache cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // A good entry goes first, so the bad one is entry #1 counting from zero. This shows that
        // the reported number follows the position in the list and is not just a constant 0.
        json doc = json::parse(std::string(R"({"sprites": [{"name": "fine", "panel": {"size": [4, 4]}}, )") +
                               c.entry + "]}");
        // Reaching the line after the call means the entry was accepted, which is the failure. An
        // exception of another type is not caught here and fails the test through gtest, leaving
        // the remaining cases unrun.
        try {
            atlasgen::DrawManifest("Gui/Manifests/Bad.json", doc, Fonts(), cache);
            ADD_FAILURE() << "accepted";
        } catch (const atlasgen::ManifestError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Gui/Manifests/Bad.json: entry #1 \""), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

// The tool itself fails (so the build fails) and says why.
TEST(GuiAtlases, ToolFailsTheBuildOnABadManifest) {
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("atlasgen_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path manifest = dir / "Broken.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool reads it.
    std::ofstream(manifest) << R"({"sprites": [{"name": "nothing", "label": {"text": ""}}]})";
    auto fonts = Fonts();
    // The quotes keep paths with spaces whole in the shell. The 2>&1 is needed because popen reads
    // only standard output, and an error message may go to standard error. Leak detection is off
    // so that a leak report cannot supply the non-zero status expected below.
    std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + STRIKE_ATLASGEN + "' --out '" +
                      (dir / "out").string() + "' --font sans-bold='" + fonts["sans-bold"] + "' '" +
                      manifest.string() + "' 2>&1";
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    // The output is read to its end before pclose waits for the tool, so the tool cannot block on
    // a full pipe. The buffer is not zero-terminated, hence the append with an explicit length.
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    // This is a wait status, not the plain exit code, so it is only compared with zero. A tool
    // that could not be started gives non-zero too; the message check that follows tells the two
    // apart.
    int status = pclose(p);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("Broken.json: entry #0 \"nothing\": empty text"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(dir / "out" / "Broken-0.png"));
    fs::remove_all(dir);
}

// Packing keeps every pixel of every sprite, at the place the frames say.
TEST(GuiAtlases, PackedFramesCopyTheirSprites) {
    std::vector<atlasgen::SpriteArt> art;
    // Sizes vary from 7 to 19 wide and 5 to 21 high; sprite 15, for example, is 9 x 8. Each pixel
    // stores its sprite number and its own coordinates, so a pixel that is shifted or comes from
    // another sprite does not compare equal.
    for (int i = 0; i < 40; ++i) {
        engine::RgbaImage img(7 + i % 13, 5 + (i * 7) % 17);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) img.at(x, y) = {uint8_t(i), uint8_t(x), uint8_t(y), 255};
        art.push_back({"s" + std::to_string(i), img, ""});
    }
    atlasgen::PackedAtlas packed = atlasgen::PackAtlas("Test", art);
    ASSERT_EQ(packed.frames.size(), art.size());
    // Frames are expected in the order of the input, which is why one index serves both lists.
    for (size_t i = 0; i < art.size(); ++i) {
        const auto& f = packed.frames[i];
        EXPECT_EQ(f.name, art[i].name);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) ASSERT_EQ(packed.page.at(f.x + x, f.y + y), art[i].image.at(x, y));
    }
}

// Pages: each language and each named group apart, in manifest order, none past the page size
// but a sprite bigger than a page, which gets one of its own; every sprite once, pixels intact.
TEST(GuiAtlases, PagesKeepLanguagesAndGroupsApartWithinThePageSize) {
    struct Art {
        const char* name;
        int w, h;
        const char* group;
    };
    // The order matters to the checks at the end. "huge" exceeds the 256 x 256 page and sits
    // between the first neutral sprites and digits 2 to 4, to force a page break. "window" is in
    // the group "pause" but has no language, so it must not share a page with "pause_en".
    const Art arts[] = {
        {"digit_0", 60, 90, ""},   {"ok_en", 200, 80, ""},        {"ok_jp", 200, 80, ""},
        {"digit_1", 60, 90, ""},   {"pause_en", 160, 60, "pause"}, {"pause_jp", 130, 52, "pause"},
        {"banner", 200, 100, ""},  {"huge", 700, 300, ""},        {"window", 200, 150, "pause"},
        {"digit_2", 60, 90, ""},   {"digit_3", 60, 90, ""},       {"digit_4", 60, 90, ""},
    };
    std::vector<atlasgen::SpriteArt> art;
    for (size_t i = 0; i < std::size(arts); ++i) {
        // As in the test above, pixels carry their sprite number and position. The casts keep the
        // low byte, so in the 700 wide sprite column 256 has the same value as column 0.
        engine::RgbaImage img(arts[i].w, arts[i].h);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) img.at(x, y) = {uint8_t(i), uint8_t(x), uint8_t(y), 255};
        art.push_back({arts[i].name, img, arts[i].group});
    }
    const int pageW = 256, pageH = 256;
    std::vector<atlasgen::PackedPage> pages = atlasgen::PackPages("T", art, 2, pageW, pageH);
    // For each sprite name, the index of its page and its frame there.
    std::map<std::string, std::pair<size_t, atlasgen::PackedFrame>> where;
    for (size_t p = 0; p < pages.size(); ++p) {
        const auto& page = pages[p];
        // A page with a single sprite may exceed the limit, which "huge" at 700 x 300 needs; a
        // page with two or more has to fit.
        bool alone = page.atlas.frames.size() == 1;
        EXPECT_TRUE(alone || (page.atlas.page.width() <= pageW && page.atlas.page.height() <= pageH)) << p;
        // emplace reports false for a name already stored, so a sprite packed twice fails here.
        for (const auto& f : page.atlas.frames) EXPECT_TRUE(where.emplace(f.name, std::make_pair(p, f)).second);
    }
    // Has to hold before the lookups below: operator[] on a missing name would quietly add an
    // entry pointing to page 0.
    ASSERT_EQ(where.size(), art.size());
    for (size_t i = 0; i < art.size(); ++i) {
        const auto& [p, f] = where[art[i].name];
        const atlasgen::PackedPage& page = pages[p];
        std::string n = art[i].name;
        std::string lang = n.ends_with("_en") ? "en" : n.ends_with("_jp") ? "jp" : "";
        EXPECT_EQ(page.language, lang) << n;
        EXPECT_EQ(page.group, art[i].pageGroup) << n;
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) ASSERT_EQ(page.atlas.page.at(f.x + x, f.y + y), art[i].image.at(x, y)) << n;
    }
    // Manifest order: a page closes at the first sprite it cannot take (the huge one, alone on
    // its own), and the sprites after it start the next page rather than fill the first.
    EXPECT_EQ(where["digit_0"].first, where["banner"].first);
    EXPECT_EQ(pages[where["huge"].first].atlas.frames.size(), 1u);
    // Page indexes serve as the order here: digit_0's page comes before the huge one, and that
    // before digit_2's.
    EXPECT_LT(where["digit_0"].first, where["huge"].first);
    EXPECT_LT(where["huge"].first, where["digit_2"].first);
    // Three digits 60 wide take 180 of the 256 pixels, so they have no need of a second page.
    EXPECT_EQ(where["digit_2"].first, where["digit_4"].first);
    EXPECT_NE(where["pause_en"].first, where["ok_en"].first) << "a group apart from the rest";
    EXPECT_NE(where["window"].first, where["pause_en"].first) << "a group's own languages apart too";
}

// A damaged atlas at run time: frames outside the picture are dropped, a missing picture loads
// nothing; both say which file.
TEST(GuiAtlases, DamagedAtlasFilesAreReportedByName) {
    fs::path dir = fs::temp_directory_path() / ("atlas_load_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::RgbaImage page(8, 8);
    ASSERT_TRUE(page.SavePng((dir / "Small.png").string(), nullptr));
    // "inside" spans 0 to 8 and just touches the edge, which is allowed; "outside" would reach 4 +
    // 8 = 12 in an 8 pixel picture. No size is given in this JSON, so the limit has to come from
    // the picture itself.
    std::ofstream(dir / "Small.json") << R"({"image": "Small.png", "sprites": {
        "inside": {"x": 0, "y": 0, "w": 8, "h": 8}, "outside": {"x": 4, "y": 4, "w": 8, "h": 8}}})";
    // Gone.png is never written. The sprite list is empty, so the missing picture is the only
    // thing wrong.
    std::ofstream(dir / "NoPicture.json") << R"({"image": "Gone.png", "sprites": {}})";
    engine::Log log;
    // Captured messages are what the ContainsPart checks search; the stderr level keeps these
    // expected errors out of the test output.
    log.SetCapture(true);
    log.SetStderrLevel(engine::LogLevel::None);
    // Calls the loader directly, without a World. One bad frame costs only that frame: the atlas
    // still loads and its other sprite can be found.
    auto atlas = engine::AssetTraits<engine::SpriteAtlas>::LoadFile(dir / "Small.json", log);
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->Find("inside"));
    EXPECT_FALSE(atlas->Find("outside"));
    EXPECT_TRUE(log.ContainsPart("Small.json: sprite \"outside\" lies outside the 8 x 8 picture"));
    EXPECT_FALSE(engine::AssetTraits<engine::SpriteAtlas>::LoadFile(dir / "NoPicture.json", log));
    EXPECT_TRUE(log.ContainsPart("NoPicture.json: cannot read"));
    // With its size given the picture is not decoded at load, but it must be there.
    std::ofstream(dir / "Sized.json") << R"({"image": "Gone.png", "width": 8, "height": 8, "sprites": {}})";
    EXPECT_FALSE(engine::AssetTraits<engine::SpriteAtlas>::LoadFile(dir / "Sized.json", log));
    EXPECT_TRUE(log.ContainsPart("Sized.json: cannot read"));
    fs::remove_all(dir);
}
