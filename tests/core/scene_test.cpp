// Scenes and templates from JSON: overrides, references, scene changes, bad input, asset paths.
#include <gtest/gtest.h>

#include "recorder.h"

using namespace engine;
using coretest::J;

namespace {

// The root points down to its hand by path and the hand points back with ".", so a reference
// leaking into another copy shows up in both directions.
const char* kMarker = R"({
  "name": "Marker",
  "components": [{"type": "Recorder", "label": "root", "other": "Arm/Hand"}],
  "children": [{"name": "Arm", "children": [
      {"name": "Hand", "components": [{"type": "Recorder", "label": "hand", "other": "."}]}]}]
})";

TEST(Templates, EachInstanceGetsItsOwnInternalReferencesAndOverrides) {
    coretest::TempAssets assets;
    assets.Write("Prefab/Marker.json", kMarker);
    auto w = coretest::MakeWorld(assets);
    // M1 changes only its name and position. M2 goes further: its Recorder entry merges into the
    // template's one by type, while "overrides" is keyed by child path inside the instance and
    // then by component type.
    ASSERT_TRUE(w->LoadSceneFromJson(Json::parse(R"({"objects": [
      {"name": "Target"},
      {"template": "Prefab/Marker", "name": "M1", "transform": {"position": [1, 2, 3]}},
      {"template": "Prefab/Marker", "name": "M2", "tag": "Player",
       "components": [{"type": "Recorder", "label": "m2root"}],
       "overrides": {"Arm/Hand": {"Recorder": {"other": "Target"}}, "Arm": {"Transform": {"scale": [2, 2, 2]}}}}
    ]})"),
                                     "test"));
    EXPECT_EQ(w->log().ErrorCount(), 0) << (w->log().Captured().empty() ? "" : w->log().Captured()[0].text);
    GameObject* m1 = w->Find("M1");
    GameObject* m2 = w->Find("M2");
    ASSERT_TRUE(m1 && m2);
    auto* r1 = m1->GetComponent<coretest::Recorder>();
    auto* h1 = m1->transform().Find("Arm/Hand")->gameObject().GetComponent<coretest::Recorder>();
    // Compared by address, since the hands of M1 and M2 share a name and only the pointer tells
    // which copy was reached.
    EXPECT_EQ(r1->other.get(), &m1->transform().Find("Arm/Hand")->gameObject());
    EXPECT_EQ(h1->other.get(), m1);  // "." is the instance's own root
    EXPECT_EQ(m1->transform().position(), Vector3(1, 2, 3));
    auto* r2 = m2->GetComponent<coretest::Recorder>();
    auto* h2 = m2->transform().Find("Arm/Hand")->gameObject().GetComponent<coretest::Recorder>();
    EXPECT_EQ(r2->label, "m2root");
    // M2 replaced only the label, so "other" still comes from the template and has to resolve
    // inside M2, not M1.
    EXPECT_EQ(r2->other.get(), &m2->transform().Find("Arm/Hand")->gameObject());
    EXPECT_EQ(h2->other.get(), w->Find("Target"));  // override resolved in the scene
    EXPECT_EQ(m2->tag, "Player");
    EXPECT_EQ(m2->transform().Find("Arm")->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(m2->GetComponents<coretest::Recorder>().size(), 1u);  // merged, not added

    // At run time too, each copy points into itself.
    GameObject* m3 = w->Instantiate("Prefab/Marker");
    ASSERT_NE(m3, nullptr);
    EXPECT_EQ(m3->transform().Find("Arm/Hand")->gameObject().GetComponent<coretest::Recorder>()->other.get(), m3);
    // Cloning a live object must redirect its internal references to the clone. A plain copy of
    // the fields would leave "other" pointing at M1's hand.
    GameObject* copy = w->Instantiate(*m1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<coretest::Recorder>()->other.get(), &copy->transform().Find("Arm/Hand")->gameObject());
    EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
}

TEST(Scenes, LoadSceneAtEndOfFrameKeepsSurvivorsAndDestroysTheRest) {
    coretest::TempAssets assets;
    assets.Write("Scenes/One.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Recorder"}]},
                                                   {"name": "Temp", "components": [{"type": "Recorder"}]}]})");
    assets.Write("Scenes/Two.json", R"({"objects": [{"name": "New", "components": [{"type": "Recorder"}]}]})");
    auto w = coretest::MakeWorld(assets);
    ASSERT_TRUE(w->LoadSceneNow("One"));
    w->DontDestroyOnLoad(*w->Find("Keeper"));
    // Held as Ref because a Ref turns false once its object is destroyed, whereas a raw pointer to
    // Temp would dangle after the scene change.
    Ref<GameObject> keeper(w->Find("Keeper")), temp(w->Find("Temp"));
    // One frame runs first so that the hooks of scene One are already journalled, then the journal
    // is emptied. Otherwise those lines would mix with the ones the scene change writes.
    w->Step(1.0f / 60);
    J(*w).lines.clear();
    w->LoadScene("Two");
    EXPECT_TRUE(temp);  // not before the end of the frame
    w->Step(1.0f / 60);
    EXPECT_EQ(w->activeSceneName(), "Two");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(temp);
    EXPECT_NE(w->Find("New"), nullptr);
    // The exact list fixes three rules: the old scene is torn down before the new one wakes,
    // Keeper gets no hook at all from the change, and New has not had its Start by the end of the
    // frame that loaded it.
    EXPECT_EQ(J(*w).lines, (std::vector<std::string>{"Temp.OnDisable", "Temp.OnDestroy", "New.Awake", "New.OnEnable"}));
}

struct BadCase {
    const char* name;
    const char* scene;
    const char* expectedError;  // part of the error line
    bool loads;                 // the rest of the scene still loads
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure instead
// of the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadInput : public testing::TestWithParam<BadCase> {};

TEST_P(BadInput, ErrorNamesFileObjectAndFieldAndNothingCrashes) {
    const BadCase& c = GetParam();
    coretest::TempAssets assets;
    assets.Write("Scenes/Bad.json", c.scene);
    auto w = coretest::MakeWorld(assets);
    bool ok = w->LoadSceneNow("Bad");
    EXPECT_EQ(ok, c.loads);
    EXPECT_GE(w->log().ErrorCount(), 1);
    // Matching a part lets a case leave out the file prefix or the tail of a long message, such as
    // the list of valid fields after "label".
    EXPECT_TRUE(w->log().ContainsPart(c.expectedError))
        << "got: " << (w->log().Captured().empty() ? "(nothing)" : w->log().Captured().back().text);
    // A fault inside one object must not cost the scene its other content, so Good has to exist.
    // The frames then run the hooks of whatever was loaded with the faulty entry skipped.
    if (c.loads) {
        EXPECT_NE(w->Find("Good"), nullptr);
        w->RunFrames(3);
    }
}

// Only the first two cases reject the whole file, as there is no usable object list. The others
// lose just the faulty field, component or object. The lambda turns the case name into the test
// name's suffix, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Core, BadInput,
    testing::Values(
        BadCase{"MalformedJson", R"({"objects": [ {"name": "Good"} )", "Scenes/Bad.json: malformed JSON", false},
        BadCase{"NoObjects", R"({"things": []})", "Scenes/Bad.json: a scene needs an 'objects' list", false},
        BadCase{"UnknownComponent", R"({"objects": [{"name": "Good", "components": [{"type": "Nope"}]}]})",
                "Scenes/Bad.json: object 'Good', component 'Nope': unknown component type", true},
        BadCase{"UnknownField",
                R"({"objects": [{"name": "Good", "components": [{"type": "Recorder", "lable": "x"}]}]})",
                "Scenes/Bad.json: object 'Good', component 'Recorder', field 'lable': unknown field (valid: label",
                true},
        BadCase{"WrongKind",
                R"({"objects": [{"name": "Good", "children": [{"name": "Kid", "components": [{"type": "Recorder", "logUpdates": "yes"}]}]}]})",
                "Scenes/Bad.json: object 'Good/Kid', component 'Recorder', field 'logUpdates': expected a bool, got a string",
                true},
        BadCase{"DanglingReference",
                R"({"objects": [{"name": "Good", "components": [{"type": "Recorder", "other": "Missing/Thing"}]}]})",
                "Scenes/Bad.json: object 'Good', component 'Recorder', field 'other': reference 'Missing/Thing' resolves to nothing",
                true},
        BadCase{"BadVector",
                R"({"objects": [{"name": "Good", "transform": {"position": [1, 2]}}]})",
                "component 'Transform', field 'position': expected a vector of 3 numbers", true},
        BadCase{"MissingTemplate", R"({"objects": [{"name": "Good"}, {"template": "Prefab/Nowhere"}]})",
                "template 'Prefab/Nowhere' could not be loaded; object left out", true},
        BadCase{"EscapingTemplatePath", R"({"objects": [{"name": "Good"}, {"template": "../secret"}]})",
                "asset path '../secret' refused", true}),
    [](const testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

TEST(Assets, PathsThatLeaveTheRootAreRefusedAndMissingOnesNamed) {
    coretest::TempAssets assets;
    assets.Write("Data/Thing.json", R"({"a": 1})");
    auto w = coretest::MakeWorld(assets);
    // "Data//Thing" matters most here: the file system would normally open it as the existing
    // Data/Thing.json, so a null result shows that the path was refused and not merely missing.
    // "Data/../../x" starts inside the root and climbs out above it.
    for (const char* bad : {"../x", "/etc/passwd", "Data/../../x", "", "Data//Thing", "C:/x", "a\\b"}) {
        EXPECT_FALSE(Assets::IsSafePath(bad)) << bad;
        EXPECT_EQ(w->assets().LoadJson(bad), nullptr) << bad;
    }
    // The check judges the spelling alone; no such file was written to the folder.
    EXPECT_TRUE(Assets::IsSafePath("Prefab/Pin/Pin"));
    EXPECT_NE(w->assets().LoadJson("Data/Thing"), nullptr);
    EXPECT_EQ(w->assets().LoadJson("Data/Other"), nullptr);
    EXPECT_TRUE(w->log().Contains("missing asset 'Data/Other' (.json)"));
}

// The initialisers are the defaults a rejected field falls back to, so count needs its explicit 0
// for the test below to hold.
struct Record {
    int count = 0;
    std::string title;
    std::vector<float> values;
    Color tint;
    static void Reflect(RecordInfo<Record>& r) {
        r.Field("count", &Record::count);
        r.Field("title", &Record::title);
        r.Field("values", &Record::values);
        r.Field("tint", &Record::tint);
    }
};

TEST(Assets, DataAssetsLoadIntoRecordsAndBadFieldsKeepTheirDefaults) {
    coretest::TempAssets assets;
    assets.Write("Data/Rec.json", R"({"count": 3, "title": "x", "values": [1, 2.5], "tint": "#FF000080"})");
    assets.Write("Data/Bad.json", R"({"count": "three", "title": "ok", "extra": 1})");
    auto w = coretest::MakeWorld(assets);
    auto r = w->assets().LoadData<Record>("Data/Rec");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->count, 3);
    EXPECT_EQ(r->values, (std::vector<float>{1, 2.5f}));
    // The last hex pair of "#FF000080" is alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_FLOAT_EQ(r->tint.a, 128.0f / 255.0f);
    auto b = w->assets().LoadData<Record>("Data/Bad");
    // A wrong kind or an unknown key is logged but does not fail the load, so the record still
    // arrives with its good fields filled in.
    ASSERT_TRUE(b);
    EXPECT_EQ(b->count, 0);
    EXPECT_EQ(b->title, "ok");
    EXPECT_TRUE(w->log().Contains("Data/Bad.json: field 'count': expected an integer, got a string"));
    EXPECT_TRUE(w->log().Contains("Data/Bad.json: field 'extra': unknown field"));
}

}  // namespace

namespace {

struct Note : engine::Asset {
    std::string text;
};

}  // namespace

// A specialization must be declared in a namespace that encloses the template's own, so the
// unnamed namespace is closed before it and reopened after. It also has to come before the first
// Load<Note>.
template <>
struct engine::AssetTraits<Note> {
    // The lookup goes through these until a file exists: Notes/a has no .txt, so .note is found.
    // The missing-asset message joins the same list with "|".
    static constexpr const char* extensions[] = {".txt", ".note"};
    // Reads the first line only, without its newline. A file that cannot be opened yields an asset
    // with empty text, not null.
    static std::shared_ptr<Note> Load(Assets&, const std::filesystem::path& file, Log&) {
        auto n = std::make_shared<Note>();
        std::ifstream in(file);
        std::getline(in, n->text);
        return n;
    }
};

namespace {

TEST(Assets, TypesDeclaredByExtensionLoadOnceAndAreCached) {
    coretest::TempAssets assets;
    assets.Write("Notes/a.note", "second extension");
    auto w = coretest::MakeWorld(assets);
    auto n = w->assets().Load<Note>("Notes/a");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->text, "second extension");
    // Load above never sets assetPath, so this shows that the asset store fills it in, without the
    // extension.
    EXPECT_EQ(n->assetPath, "Notes/a");
    // The same pointer, not just equal text, proves that the second call came from the cache.
    EXPECT_EQ(w->assets().Load<Note>("Notes/a").get(), n.get());
    EXPECT_EQ(w->assets().Load<Note>("Notes/b"), nullptr);
    EXPECT_TRUE(w->log().Contains("missing asset 'Notes/b' (.txt|.note)"));
}

}  // namespace
