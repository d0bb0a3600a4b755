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

json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

std::vector<fs::path> Manifests() {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(fs::path(STRIKE_SOURCE_ASSETS) / "Gui/Manifests"))
        if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

fs::path AtlasDir() {
    return fs::path(STRIKE_GENERATED_ASSETS) / "Gui/Atlas";
}

atlasgen::FontTable Fonts() {
    fs::path d(STRIKE_FONT_DIR);
    return {{"sans", (d / "DejaVuSans.ttf").string()},
            {"sans-bold", (d / "DejaVuSans-Bold.ttf").string()},
            {"gothic", (d / "IPAGothic.ttf").string()}};
}

}  // namespace

// Every sprite a manifest declares is in the atlas built from it, at its declared size, inside
// the picture and overlapping no other; the atlas holds nothing else.
TEST(GuiAtlases, HoldEveryManifestNameAtItsDeclaredSize) {
    auto manifests = Manifests();
    ASSERT_FALSE(manifests.empty());
    json index = ReadJson(AtlasDir() / "index.json");
    for (const fs::path& m : manifests) {
        SCOPED_TRACE(m.string());
        std::string stem = m.stem().string();
        EXPECT_NE(std::find(index["atlases"].begin(), index["atlases"].end(), stem), index["atlases"].end());
        json frames = ReadJson(AtlasDir() / (stem + ".json"));
        std::string err;
        engine::RgbaImage page = engine::RgbaImage::LoadPng((AtlasDir() / (stem + ".png")).string(), &err);
        ASSERT_FALSE(page.empty()) << err;
        EXPECT_EQ(frames["width"].get<int>(), page.width());
        EXPECT_EQ(frames["height"].get<int>(), page.height());
        auto declared = atlasgen::ManifestSprites(m.string(), ReadJson(m));
        EXPECT_EQ(frames["sprites"].size(), declared.size());
        std::vector<std::array<int, 4>> rects;
        for (const auto& d : declared) {
            ASSERT_TRUE(frames["sprites"].contains(d.name)) << d.name;
            const json& f = frames["sprites"][d.name];
            int x = f["x"], y = f["y"], w = f["w"], h = f["h"];
            if (d.width > 0) {
                EXPECT_EQ(w, d.width) << d.name;
                EXPECT_EQ(h, d.height) << d.name;
            }
            EXPECT_GT(w, 0) << d.name;
            EXPECT_GT(h, 0) << d.name;
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= page.width() && y + h <= page.height()) << d.name;
            for (auto& r : rects)
                EXPECT_FALSE(x < r[0] + r[2] && r[0] < x + w && y < r[1] + r[3] && r[1] < y + h)
                    << d.name << " overlaps another sprite";
            rects.push_back({x, y, w, h});
            int opaque = 0;
            for (int yy = y; yy < y + h; ++yy)
                for (int xx = x; xx < x + w; ++xx) opaque += page.at(xx, yy).a > 0;
            EXPECT_GT(opaque, 0) << d.name << " is blank";
        }
    }
}

// The names the game's scripts set by code, each in some atlas.
TEST(GuiAtlases, HoldTheSpriteNamesTheGameAsksFor) {
    std::set<std::string> all;
    for (const fs::path& m : Manifests()) {
        json frames = ReadJson(AtlasDir() / (m.stem().string() + ".json"));
        for (auto& [name, f] : frames["sprites"].items()) all.insert(name);
    }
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
    for (const char* run : {"03_get_the_double", "03_get_the_turkey", "03_get_the_fourth"})
        for (const char* suffix : {"_s_en", "_s_jp", "_en", "_jp"})
            wanted.push_back(std::string(run) + suffix);
    for (const char* prefix : {"num_s_", "num_m_", "num_l_", "num_coin_", "num_red_"}) {
        for (int d = 0; d <= 9; ++d) wanted.push_back(prefix + std::to_string(d));
        wanted.push_back(std::string(prefix) + "mugen");
    }
    for (const char* bonus : {"moji_bonus_star1", "moji_bonus_star2", "moji_bonus_star3"})
        for (const char* lang : {"_jp", "_en"}) wanted.push_back(std::string(bonus) + lang);
    for (const std::string& w : wanted) EXPECT_TRUE(all.count(w)) << w;
}

// Japanese labels are drawn with real glyphs: each character differs from the box a font draws for
// a character it lacks, and DejaVu (no kana) would draw exactly those boxes.
TEST(GuiText, JapaneseLabelHasGlyphsNotTofu) {
    engine::FontCache cache;
    auto fonts = Fonts();
    auto draw = [&](const std::string& font, const std::string& text) {
        engine::TextStyle st;
        st.fontPath = font;
        st.size = 40;
        std::string err;
        engine::RgbaImage img = engine::RasterText(cache, text, st, &err);
        EXPECT_FALSE(img.empty()) << err;
        return img;
    };
    auto same = [](const engine::RgbaImage& a, const engine::RgbaImage& b) {
        if (a.width() != b.width() || a.height() != b.height()) return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.at(x, y).a != b.at(x, y).a) return false;
        return true;
    };
    const std::string lacking = "\xEE\x80\x80";  // U+E000, in no font we ship
    for (const std::string& font : {fonts["gothic"], fonts["sans"]}) {
        std::string err;
        ASSERT_EQ(cache.MissingGlyphs(font, lacking, &err).size(), 1u) << font;
    }
    engine::RgbaImage gothicTofu = draw(fonts["gothic"], lacking);
    engine::RgbaImage sansTofu = draw(fonts["sans"], lacking);
    for (const std::string ch : {"ス", "ト", "ラ", "イ", "ク", "島", "投"}) {
        SCOPED_TRACE(ch);
        engine::RgbaImage glyph = draw(fonts["gothic"], ch);
        EXPECT_GT(glyph.CountOpaque(128), 20);
        EXPECT_FALSE(same(glyph, gothicTofu));
        EXPECT_TRUE(same(draw(fonts["sans"], ch), sansTofu));  // the comparison does see tofu
    }
}

// Bad entries stop the generator with the manifest and the entry named.
TEST(GuiAtlases, BadEntriesNameTheManifestAndEntry) {
    struct Case {
        const char* entry;
        const char* message;
    };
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
        json doc = json::parse(std::string(R"({"sprites": [{"name": "fine", "panel": {"size": [4, 4]}}, )") +
                               c.entry + "]}");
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
    fs::path dir = fs::temp_directory_path() / ("atlasgen_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path manifest = dir / "Broken.json";
    std::ofstream(manifest) << R"({"sprites": [{"name": "nothing", "label": {"text": ""}}]})";
    auto fonts = Fonts();
    std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + STRIKE_ATLASGEN + "' --out '" +
                      (dir / "out").string() + "' --font sans-bold='" + fonts["sans-bold"] + "' '" +
                      manifest.string() + "' 2>&1";
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    int status = pclose(p);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("Broken.json: entry #0 \"nothing\": empty text"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(dir / "out" / "Broken.png"));
    fs::remove_all(dir);
}

// Packing keeps every pixel of every sprite, at the place the frames say.
TEST(GuiAtlases, PackedFramesCopyTheirSprites) {
    std::vector<atlasgen::SpriteArt> art;
    for (int i = 0; i < 40; ++i) {
        engine::RgbaImage img(7 + i % 13, 5 + (i * 7) % 17);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) img.at(x, y) = {uint8_t(i), uint8_t(x), uint8_t(y), 255};
        art.push_back({"s" + std::to_string(i), img});
    }
    atlasgen::PackedAtlas packed = atlasgen::PackAtlas("Test", art);
    ASSERT_EQ(packed.frames.size(), art.size());
    for (size_t i = 0; i < art.size(); ++i) {
        const auto& f = packed.frames[i];
        EXPECT_EQ(f.name, art[i].name);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) ASSERT_EQ(packed.page.at(f.x + x, f.y + y), art[i].image.at(x, y));
    }
}

// A damaged atlas at run time: frames outside the picture are dropped, a missing picture loads
// nothing; both say which file.
TEST(GuiAtlases, DamagedAtlasFilesAreReportedByName) {
    fs::path dir = fs::temp_directory_path() / ("atlas_load_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::RgbaImage page(8, 8);
    ASSERT_TRUE(page.SavePng((dir / "Small.png").string(), nullptr));
    std::ofstream(dir / "Small.json") << R"({"image": "Small.png", "sprites": {
        "inside": {"x": 0, "y": 0, "w": 8, "h": 8}, "outside": {"x": 4, "y": 4, "w": 8, "h": 8}}})";
    std::ofstream(dir / "NoPicture.json") << R"({"image": "Gone.png", "sprites": {}})";
    engine::Log log;
    log.SetCapture(true);
    log.SetStderrLevel(engine::LogLevel::None);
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
