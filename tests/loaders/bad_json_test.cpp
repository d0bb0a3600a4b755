// Loaders given bad JSON: numbers no double holds, nesting past the bound, templates that include
// themselves, values outside an enumeration or an integer's range, an atlas picture outside the
// assets. Each gives one error line naming the file and the asset's default, never a crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/gui/sprite_atlas.h"
#include "engine/input/input_script.h"
#include "game/actors/ball.h"
#include "game/core/stage_excel_data.h"
#include "support/temp_assets.h"

namespace {

using engine::Json;

// Writes broken asset files into a temporary directory, loads them through a World set up over it,
// and checks both what is left in the world and which error lines were logged. WorldOver builds
// that world for the tests, with the log captured so that messages can be counted. Two tables feed
// the parameterised suites: whole documents that must be refused, and single field values that
// must be refused or clamped while the rest of the scene loads. Files have to be written before
// they are loaded, and the project settings even before the world is made, because it reads them
// on construction.
std::unique_ptr<engine::World> WorldOver(const testsupport::TempAssets& assets) {
    engine::WorldConfig cfg;
    // The temporary directory is listed ahead of the source assets, so a test can supply its own
    // file while the real assets stay within reach.
    cfg.assetRoots = {assets.dir(), std::filesystem::path(STRIKE_SOURCE_ASSETS)};
    auto w = std::make_unique<engine::World>(cfg);
    w->log().SetCapture(true);
    // The errors are expected, so they are kept off the test's output; the capture above still
    // records them.
    w->log().SetStderrLevel(engine::LogLevel::None);
    return w;
}

// Nested(3, "1") gives [[[1]]]; an empty inner text leaves an empty array in the middle.
std::string Nested(int depth, const std::string& inner) {
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

// ---- documents every loader refuses ----------------------------------------------------------

struct BadDocument {
    const char* what;
    const char* file;  // written under the test's assets
    // An owned string, unlike its neighbours, because several texts are put together at run time.
    std::string text;
    // Loads it as the game does; returns what the game would go on with (false: nothing).
    std::function<bool(engine::World&, const testsupport::TempAssets&)> load;
    const char* error;  // part of the one error line, after the file's name
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then show the short label rather than the raw bytes of the struct.
void PrintTo(const BadDocument& c, std::ostream* os) {
    *os << c.what;
}

bool LoadScene(engine::World& w, const testsupport::TempAssets&) {
    return w.LoadSceneNow("Bad");
}
// The host document itself is well formed, so parsing it here succeeds and the bad file is met
// only when the template is resolved. Whether the object "Bad" exists is therefore the answer, not
// the result of the scene load.
bool LoadTemplateScene(engine::World& w, const testsupport::TempAssets&) {
    w.LoadSceneFromJson(Json::parse(R"({"objects": [{"template": "Prefab/Bad"}]})"), "host");
    return w.Find("Bad") != nullptr;
}
bool LoadStageRecord(engine::World& w, const testsupport::TempAssets&) {
    return game::StageExcelData::LoadAsset(w, "Stage/StageInfo999") != nullptr;
}
// The player opens the file by its full path and hands back the error as text, so it has to be
// logged here for the test to count it.
bool LoadInputScript(engine::World& w, const testsupport::TempAssets& a) {
    engine::InputScriptPlayer player;
    std::string error;
    bool ok = player.LoadFile(a.dir() / "Input/bad.input.json", error);
    if (!ok) w.log().Error(error);  // as the app prints it
    return ok;
}

// Valid JSON grammar, but beyond the largest double, about 1.8e308.
const std::string kTooBig = "1e400";

// kTooBig must stay defined above this table: globals in one source file are initialised from top
// to bottom, and the texts are built from it. The depths lie far past the bound of 100, deep
// enough that a parser recursing without a limit could run out of stack.
const BadDocument kBadDocuments[] = {
    {"a scene with 1e400", "Scenes/Bad.json",
     R"({"objects": [{"name": "A", "transform": {"position": [)" + kTooBig + R"(, 0, 0]}}]})", LoadScene,
     "Scenes/Bad.json: malformed JSON"},
    {"a template with 1e400", "Prefab/Bad.json",
     R"({"name": "Bad", "transform": {"position": [0, )" + kTooBig + R"(, 0]}})", LoadTemplateScene,
     "Prefab/Bad.json: malformed JSON"},
    {"a stage record with 1e400", "Stage/StageInfo999.json", R"({"_ClearScore": )" + kTooBig + "}", LoadStageRecord,
     "Stage/StageInfo999.json: malformed JSON"},
    {"an input script with 1e400", "Input/bad.input.json",
     R"({"events": [{"frame": )" + kTooBig + R"(, "type": "tap", "screen": [0.5, 0.5]}]})", LoadInputScript,
     "bad.input.json: malformed JSON"},
    {"a template nested 100000 deep", "Prefab/Bad.json",
     R"({"name": "Bad", "components": [{"type": "Ball", "weightType": )" + Nested(100000, "1") + "}]}",
     LoadTemplateScene, "Prefab/Bad.json: nested more than 100 levels deep"},
    {"a scene nested 5000 deep", "Scenes/Bad.json", R"({"objects": )" + Nested(5000, "") + "}", LoadScene,
     "Scenes/Bad.json: nested more than 100 levels deep"},
    {"an input script nested 5000 deep", "Input/bad.input.json", R"({"events": )" + Nested(5000, "") + "}",
     LoadInputScript, "bad.input.json: nested more than 100 levels deep"},
};

class BadDocuments : public ::testing::TestWithParam<BadDocument> {};

TEST_P(BadDocuments, AreRefusedWithOneErrorLineNamingTheFile) {
    const BadDocument& c = GetParam();
    testsupport::TempAssets assets("bad-json");
    assets.Write(c.file, c.text);
    auto w = WorldOver(assets);
    // Starts as true so that a loader that throws, and so never assigns it, fails the next check
    // as well.
    bool loaded = true;
    EXPECT_NO_THROW(loaded = c.load(*w, assets));
    EXPECT_FALSE(loaded);
    // Exactly one line: silence and a repeated report both fail.
    EXPECT_EQ(w->log().CountPart(c.error), 1) << (w->log().Captured().empty() ? "" : w->log().Captured()[0].text);
    // A refused load must leave a world that can still be stepped.
    w->RunFrames(2);
}

INSTANTIATE_TEST_SUITE_P(Loaders, BadDocuments, ::testing::ValuesIn(kBadDocuments));

TEST(BadProjectSettings, NestedTooDeeplyAreRefusedAndTheBuiltInLayersKept) {
    testsupport::TempAssets assets("bad-settings");
    assets.Write("ProjectSettings.json", R"({"layers": ["Default"], "physics": )" + Nested(200000, "") + "}");
    auto w = WorldOver(assets);  // reads the settings as it is made
    // The file lists only "Default", so finding "Water" at 4 shows that none of its layers were
    // taken over.
    EXPECT_EQ(w->settings().NameToLayer("Water"), 4);
    // The world read the settings before WorldOver turned the capture on. Loading them again
    // brings the error into the captured log.
    EXPECT_EQ(w->assets().LoadJson("ProjectSettings"), nullptr);
    EXPECT_TRUE(w->log().ContainsPart("ProjectSettings.json: nested more than 100 levels deep"));
}

// ---- templates that grow without end ----------------------------------------------------------

TEST(SelfIncludingTemplates, AreCutAtTheFirstRepeatWithTheChainNamed) {
    testsupport::TempAssets assets("self-template");
    // Two self-references side by side show that the cut drops one child and carries on with its
    // sibling, hence the two errors expected below.
    assets.Write("Prefab/Self.json",
                 R"({"name": "Self", "children": [{"template": "Prefab/Self"}, {"template": "Prefab/Self"}]})");
    assets.Write("Prefab/Outer.json", R"({"name": "Outer", "children": [{"template": "Prefab/Inner"}]})");
    assets.Write("Prefab/Inner.json", R"({"name": "Inner", "children": [{"template": "Prefab/Outer"}]})");
    auto w = WorldOver(assets);
    ASSERT_TRUE(w->LoadSceneFromJson(
        Json::parse(R"({"objects": [{"template": "Prefab/Self"}, {"template": "Prefab/Outer"}]})"), "host"));
    EXPECT_EQ(w->log().CountPart("template 'Prefab/Self' includes itself (Prefab/Self -> Prefab/Self)"), 2);
    // The repeat is found through a second file as well: Outer is met again while Inner, its own
    // child, is being built.
    EXPECT_EQ(w->log().CountPart("template 'Prefab/Outer' includes itself (Prefab/Outer -> Prefab/Inner -> "
                                 "Prefab/Outer)"),
              1);
    EXPECT_EQ(w->FindObjectsOfType<engine::Transform>().size(), 3u);  // Self, Outer, Inner
    // Instantiated on its own, too.
    auto self = w->assets().Load<engine::Template>("Prefab/Self");
    ASSERT_TRUE(self);
    // Adds one object to the three, because its two repeated children are dropped again.
    EXPECT_NE(w->Instantiate(*self), nullptr);
    EXPECT_EQ(w->FindObjectsOfType<engine::Transform>().size(), 4u);
}

TEST(GrowingTemplates, StopAtTheObjectBoundOfOneLoad) {
    // 17 copies of 17 copies of ... : 17^4 = 83521 leaves, more than one load may make.
    testsupport::TempAssets assets("wide-template");
    // Each of L0 to L3 holds 17 copies of the next level. Without a bound that makes 1 + 17 + 289
    // + 4913 + 83521 = 88741 objects. No template includes itself, so only the object count can
    // stop the load.
    for (int level = 0; level < 4; ++level) {
        std::string children;
        for (int i = 0; i < 17; ++i)
            children += std::string(i ? "," : "") + R"({"template": "Prefab/L)" + std::to_string(level + 1) + "\"}";
        assets.Write("Prefab/L" + std::to_string(level) + ".json",
                     R"({"name": "L)" + std::to_string(level) + R"(", "children": [)" + children + "]}");
    }
    assets.Write("Prefab/L4.json", R"({"name": "Leaf"})");
    auto w = WorldOver(assets);
    // Reaching the bound does not fail the load: the objects made so far stay, exactly as many as
    // the limit allows.
    ASSERT_TRUE(w->LoadSceneFromJson(Json::parse(R"({"objects": [{"template": "Prefab/L0"}]})"), "host"));
    EXPECT_EQ(w->FindObjectsOfType<engine::Transform>().size(), engine::SceneLoader::MaxObjectsPerLoad);
    // Thousands of objects are left out, yet the error is logged once rather than for each.
    EXPECT_EQ(w->log().CountPart("more than 65536 objects in one load"), 1);
}

// ---- values a field cannot take ----------------------------------------------------------------

struct FieldCase {
    const char* what;
    const char* components;  // the component list of one object "A"
    std::function<void(engine::World&)> check;
    const char* error;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.what;
}

// Does not check that "A" exists; the test asserts that before it runs a case's check.
game::Ball* BallOf(engine::World& w) {
    return w.Find("A")->GetComponent<game::Ball>();
}

// The outcome depends on the kind of field. An enum keeps Middle, an int is clamped to the nearer
// limit, and a float refuses what it cannot hold: 1e300 fits a double, but a float ends near
// 3.4e38. 18446744073709551615 is 2^64 - 1, which would read as -1 in a signed 64-bit integer, so
// the message has to show it unsigned. The lowest int is written as -2147483647 - 1 because
// 2147483648 does not fit an int.
const FieldCase kFieldCases[] = {
    {"an enum number past the names", R"([{"type": "Ball", "weightType": 2147483647}])",
     [](engine::World& w) { EXPECT_EQ(BallOf(w)->weightType, game::BallWeightType::Middle); },
     "value 2147483647 is not one of 0-2 (Light, Middle, Heavy)"},
    {"a negative enum number", R"([{"type": "Ball", "weightType": -1}])",
     [](engine::World& w) { EXPECT_EQ(BallOf(w)->weightType, game::BallWeightType::Middle); },
     "value -1 is not one of 0-2"},
    {"an enum number past 64 bits", R"([{"type": "Ball", "weightType": 18446744073709551615}])",
     [](engine::World& w) { EXPECT_EQ(BallOf(w)->weightType, game::BallWeightType::Middle); },
     "value 18446744073709551615 is not one of 0-2"},
    {"a float too large for an int", R"([{"type": "Ball", "maxTorqueSpeed": 1e300}])",
     [](engine::World& w) { EXPECT_EQ(BallOf(w)->maxTorqueSpeed, 2147483647); }, "out of range; using 2147483647"},
    {"a float too small for an int", R"([{"type": "Ball", "maxTorqueSpeed": -1e300}])", [](engine::World& w) { EXPECT_EQ(BallOf(w)->maxTorqueSpeed, -2147483647 - 1); },
     "out of range; using -2147483648"},
    {"a float too large for a float", R"([{"type": "Ball", "maxSpeed": 1e300}])",
     [](engine::World& w) { EXPECT_LT(BallOf(w)->maxSpeed, 1e30f); }, "not a finite number"},
};

class BadFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(BadFields, AreRefusedOrClampedWithAnErrorNamingTheField) {
    const FieldCase& c = GetParam();
    testsupport::TempAssets assets("bad-field");
    auto w = WorldOver(assets);
    // Every number in the table can be held by the JSON parser, so the document gets through and
    // the refusal happens at the field.
    Json doc = Json::parse(std::string(R"({"objects": [{"name": "A", "components": )") + c.components + "}]}");
    // One bad field must not cost the scene: the load succeeds and the object is there.
    ASSERT_TRUE(w->LoadSceneFromJson(doc, "fields"));
    ASSERT_NE(w->Find("A"), nullptr);
    c.check(*w);
    EXPECT_EQ(w->log().CountPart(c.error), 1) << (w->log().Captured().empty() ? "" : w->log().Captured()[0].text);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadFields, ::testing::ValuesIn(kFieldCases));

// ---- the atlas picture ----------------------------------------------------------------------------

class AtlasPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(AtlasPicture, OutsideTheAssetsIsRefused) {
    testsupport::TempAssets assets("atlas-path");
    // Apart from the picture path the atlas is well formed, with its sprite inside the 4 x 4 size,
    // so the path alone is the reason for refusal.
    assets.Write("Gui/Atlas/Evil.json", std::string(R"({"image": ")") + GetParam() +
                                            R"(", "width": 4, "height": 4, "sprites": {"a": {"x": 0, "y": 0, "w": 1, "h": 1}}})");
    auto w = WorldOver(assets);
    EXPECT_EQ(w->assets().Load<engine::SpriteAtlas>("Gui/Atlas/Evil"), nullptr);
    // The message quotes the path as the file gives it, not a resolved one.
    EXPECT_EQ(w->log().CountPart(std::string("picture path '") + GetParam() + "' refused"), 1);
}

// An absolute path, a long climb and a single step up: one ".." is already enough to be refused.
INSTANTIATE_TEST_SUITE_P(Paths, AtlasPicture,
                         ::testing::Values("/etc/passwd", "../../../../../../etc/passwd", "../Evil.json"));

}  // namespace
