// The four mission composers: which words show with which sprite, in both languages, and how the
// lines close up around the shown words.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/sprite.h"
#include "game/menus/course_label.h"
#include "game/menus/course_select_set_string_sprite_en.h"
#include "game/menus/course_select_set_string_sprite_jp.h"
#include "game/menus/introduction_gui_en.h"
#include "game/menus/introduction_gui_jp.h"

namespace {

using namespace game;
using SpriteRef = engine::Ref<engine::Sprite>;
using NumberRef = engine::Ref<NumberCounterPort>;

// Stands in for a real number counter and keeps the last number it was given, so Shown can read it
// back. SetInfinity leaves the value alone, so a composer that called it would not change what the
// label reads.
class Digits : public NumberCounterPort {
  public:
    static void Reflect(engine::TypeInfo<Digits>&) {}
    void SetNum(int n) override { value = n; }
    void SetInfinity() override {}
    // A counter that is switched on without a number reads as -1. A start of 0 would hide that
    // mistake in the spent-limit case, which expects "limitNum=0".
    int value = -1;
};
ENGINE_REGISTER_COMPONENT(Digits);

// A composer's words, each on its own object under the composer, hidden as a page starts; the
// label reads back as "field=sprite" or "field=number" for what shows, in field order.
template <class T>
struct Label {
    // Held by pointer so that a Label can be returned from the factories below by value: the world
    // itself stays where it is on the heap, and c keeps pointing into it.
    std::unique_ptr<engine::World> world;
    // Not owned: the world holds the composer's object, so this is valid only while world lives.
    T* c = nullptr;
    // Member pointers rather than refs, because the lists are written before the composer exists.
    // Their order is also the order of Shown's output, so moving an entry changes the expected
    // strings of the tests.
    std::vector<std::pair<std::string, SpriteRef T::*>> words;
    std::vector<std::pair<std::string, NumberRef T::*>> numbers;

    // Builds the world, sets the language, adds the composer and only then fills its fields. The
    // language comes before the composer, so it is already right whenever the composer looks at
    // it.
    explicit Label(std::vector<std::pair<std::string, SpriteRef T::*>> w,
                   std::vector<std::pair<std::string, NumberRef T::*>> n, bool japanese = false)
        : words(std::move(w)), numbers(std::move(n)) {
        world = std::make_unique<engine::World>(engine::WorldConfig{});
        // The log is kept for the bad-input test to count its lines, and kept off stderr so
        // expected complaints do not clutter the test output.
        world->log().SetCapture(true);
        world->log().SetStderrLevel(engine::LogLevel::None);
        if (japanese) world->platform().language = engine::SystemLanguage::Japanese;
        engine::GameObject& go = world->CreateGameObject("Label");
        // The composer's object stays inactive for the whole test. Words can still read as shown,
        // because Shown asks each word for its own activeSelf flag.
        go.SetActive(false);
        c = go.AddComponent<T>();
        // No sprite is set here. A word that the composer only switches on therefore reads with
        // nothing after the sign, as in "get=" or "within=", while one that it also gives a sprite
        // reads as "limit=01_stroke_s_en".
        for (auto& [name, field] : words) {
            engine::GameObject& word = world->CreateGameObject(name, &go.transform());
            word.SetActive(false);
            (c->*field) = word.AddComponent<engine::Sprite>();
        }
        for (auto& [name, field] : numbers) {
            engine::GameObject& number = world->CreateGameObject(name, &go.transform());
            number.SetActive(false);
            (c->*field) = number.AddComponent<Digits>();
        }
    }
    // Lists the sprite words first and the numbers after them, whatever their place on screen. A
    // limit of 60 seconds with all pins to knock down gives "limit=01_second_s_en within=
    // knockDownAllPins= limitNum=60".
    std::string Shown() const {
        std::string out;
        for (auto& [name, field] : words) {
            engine::Sprite* s = (c->*field).get();
            if (s->gameObject().activeSelf()) out += name + "=" + s->CurrentSprite() + " ";
        }
        for (auto& [name, field] : numbers) {
            // The cast holds because the constructor puts nothing but Digits into the number
            // fields. Filling one with another counter type would make it undefined behaviour.
            auto* n = static_cast<Digits*>((c->*field).get());
            if (n->gameObject().activeSelf()) out += name + "=" + std::to_string(n->value) + " ";
        }
        // Drops the space after the last entry. The check matters when no word shows, since
        // pop_back on an empty string is undefined.
        if (!out.empty()) out.pop_back();
        return out;
    }
};

// Name stems: the composers add "_s_en", "_s_jp", "_en" or "_jp".
const std::vector<std::string> kLimit = {"01_frame", "01_second", "01_stroke"};
// Position carries the meaning here: the clear type is used as an index, as the bad-input test
// shows when ClearType::Strike asks for entry 1. Reordering this list or the next would put the
// wrong word with a mission.
const std::vector<std::string> kCondition = {"02_score", "02_strike", "02_spare", "02_pin"};
const std::vector<std::string> kClear = {"04_points", "04_strikes", "04_spares", "04_pins"};

using En = CourseSelectSetStringSprite_en;
// The expected strings of the English window cases follow the order of the fields given here. The
// name lists are filled in afterwards, and a list left empty would make its word vanish with a log
// line.
Label<En> EnglishWindow() {
    Label<En> l({{"limit", &En::limitSprite},
                 {"condition", &En::conditionSprite},
                 {"clear", &En::clearSprite},
                 {"double", &En::doubleSprite},
                 {"turkey", &En::turkeySprite},
                 {"fourth", &En::fourthSprite},
                 {"get", &En::getSprite},
                 {"within", &En::withinSprite},
                 {"by", &En::bySprite},
                 {"moreThan", &En::moreThanSprite},
                 {"knockDownMoreThan", &En::knockDownMoreThan},
                 {"knockDownAllPins", &En::knockDownAllPins}},
                {{"limitNum", &En::limitNum}, {"clearNum", &En::clearNum}});
    l.c->limitNames = kLimit;
    l.c->conditionNames = kCondition;
    l.c->clearNames = kClear;
    return l;
}

using Jp = CourseSelectSetStringSprite_jp;
// The Japanese window has no get, within, by or more-than words, so its labels are shorter. It has
// a strike-or-spare word instead, which stands in for the condition in the spare case.
Label<Jp> JapaneseWindow() {
    Label<Jp> l({{"limit", &Jp::limitSprite},
                 {"condition", &Jp::conditionSprite},
                 {"clear", &Jp::clearSprite},
                 {"strikeOrSpare", &Jp::strikeOrSpareSprite},
                 {"double", &Jp::doubleSprite},
                 {"turkey", &Jp::turkeySprite},
                 {"fourth", &Jp::fourthSprite}},
                {{"limitNum", &Jp::limitNum}, {"clearNum", &Jp::clearNum}}, true);
    l.c->limitNames = kLimit;
    l.c->conditionNames = kCondition;
    l.c->clearNames = kClear;
    return l;
}

// Each case builds its own label, so what it shows comes from a single SetCourseInfo call and not
// from the case before.
TEST(CourseLabel, CourseWindowMissions) {
    struct Case {
        const char* name;
        bool japanese;
        LimitType L;
        int N;
        ClearType C;
        int K;
        // True asks for a run of strikes. Runs of 2 and 3 are expected as one picture with no
        // numbers, while a run of 5 falls back to the ordinary sentence.
        bool run;
        const char* shown;
    };
    // For English pins one knock-down phrase replaces the condition, clear and get words. A target
    // of 0 means all pins and shows no clearNum; a target of 30 shows the more-than phrase with
    // clearNum=30. In Japanese the target 0 keeps the condition and swaps the clear word's sprite
    // instead.
    const Case cases[] = {
        {"turkey picture", false, LimitType::Stroke, 10, ClearType::Strike, 3, true,
         "turkey=03_get_the_turkey_s_en"},
        {"double picture, Japanese", true, LimitType::Stroke, 8, ClearType::Strike, 2, true,
         "double=03_get_the_double_s_jp"},
        {"a run of 5 reads like any mission", false, LimitType::Stroke, 10, ClearType::Strike, 5, true,
         "limit=01_stroke_s_en condition=02_strike_s_en clear=04_strikes_s_en get= within= "
         "limitNum=10 clearNum=5"},
        {"pins, target 0", false, LimitType::Time, 60, ClearType::Pin, 0, false,
         "limit=01_second_s_en within= knockDownAllPins= limitNum=60"},
        {"pins, target 30", false, LimitType::Time, 60, ClearType::Pin, 30, false,
         "limit=01_second_s_en within= knockDownMoreThan= limitNum=60 clearNum=30"},
        {"score has more-than; frames use by", false, LimitType::Frame, 5, ClearType::Score, 100, false,
         "limit=01_frame_s_en condition=02_score_s_en clear=04_points_s_en get= by= moreThan= limitNum=5 "
         "clearNum=100"},
        {"Japanese spare: strike-or-spare word for the condition", true, LimitType::Frame, 3, ClearType::Spare, 2,
         false, "limit=01_frame_s_jp clear=04_spares_s_jp strikeOrSpare= limitNum=3 clearNum=2"},
        {"Japanese pins, target 0", true, LimitType::Stroke, 3, ClearType::Pin, 0, false,
         "limit=01_stroke_s_jp condition=02_pin_s_jp clear=03_knock_down_all_pins_s_jp limitNum=3"},
        {"Japanese strikes", true, LimitType::Time, 30, ClearType::Strike, 2, false,
         "limit=01_second_s_jp condition=02_strike_s_jp clear=04_strikes_s_jp limitNum=30 clearNum=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two labels are unrelated template types, so each branch has to build and check its
        // own.
        if (c.japanese) {
            auto l = JapaneseWindow();
            l.c->SetCourseInfo(c.L, c.N, c.C, c.K, c.run);
            EXPECT_EQ(l.Shown(), c.shown);
        } else {
            auto l = EnglishWindow();
            l.c->SetCourseInfo(c.L, c.N, c.C, c.K, c.run);
            EXPECT_EQ(l.Shown(), c.shown);
        }
    }
}

// The first mission shows only the turkey picture and the second a full sentence. If composing did
// not first hide the old words, "turkey=" would still stand in the result.
TEST(CourseLabel, ComposingAgainHidesTheWordsOfTheLastMission) {
    auto l = EnglishWindow();
    l.c->SetCourseInfo(LimitType::Stroke, 10, ClearType::Strike, 3, true);
    l.c->SetCourseInfo(LimitType::Frame, 10, ClearType::Score, 120, false);
    EXPECT_EQ(l.Shown(),
              "limit=01_frame_s_en condition=02_score_s_en clear=04_points_s_en get= by= moreThan= limitNum=10 "
              "clearNum=120");
}

using IEn = IntroductionGUI_en;
// Unlike the window, the page has a course word and a single picture field, turkey, with no
// separate fields for the double or the fourth.
Label<IEn> EnglishPage() {
    Label<IEn> l({{"course", &IEn::courseSprite},
                  {"limit", &IEn::limitSprite},
                  {"condition", &IEn::conditionSprite},
                  {"clear", &IEn::clearSprite},
                  {"turkey", &IEn::turkeySprite},
                  {"get", &IEn::getSprite},
                  {"within", &IEn::withinSprite},
                  {"by", &IEn::bySprite},
                  {"moreThan", &IEn::moreThanSprite},
                  {"knockDownMoreThan", &IEn::knockDownMoreThan},
                  {"knockDownAllPins", &IEn::knockDownAllPins}},
                 {{"limitNum", &IEn::limitNum}, {"clearNum", &IEn::clearNum}});
    l.c->limitNames = kLimit;
    l.c->conditionNames = kCondition;
    l.c->clearNames = kClear;
    // Course numbers count from 1, so course 2 takes entry 1, "05_course_02". Course 0 shows no
    // course word at all.
    l.c->courseNames = {"05_course_01", "05_course_02"};
    return l;
}

using IJp = IntroductionGUI_jp;
// Here too one picture field serves every run: the fourth-picture case expects
// "turkey=03_get_the_fourth_jp".
Label<IJp> JapanesePage() {
    Label<IJp> l({{"course", &IJp::courseSprite},
                  {"limit", &IJp::limitSprite},
                  {"condition", &IJp::conditionSprite},
                  {"clear", &IJp::clearSprite},
                  {"turkey", &IJp::turkeySprite}},
                 {{"limitNum", &IJp::limitNum}, {"clearNum", &IJp::clearNum}}, true);
    l.c->limitNames = kLimit;
    l.c->conditionNames = kCondition;
    l.c->clearNames = kClear;
    l.c->courseNames = {"05_course_01", "05_course_02"};
    return l;
}

TEST(CourseLabel, IntroductionPageMissions) {
    struct Case {
        const char* name;
        bool japanese;
        // In order: limit type, limit number, clear type, clear number, the run flag and the
        // course number.
        MissionValues m;
        const char* shown;
    };
    // The English limit word turns plural from 1 upward and stays singular at 0, so 1 gives
    // "01_strokes_en" and 0 gives "01_second_en". The Japanese names stay the same at any number.
    // English pins with a target of 30 keep a clear word here, "04_pins_en", which the window
    // leaves out.
    const Case cases[] = {
        {"plural for a limit of 1", false, {LimitType::Stroke, 1, ClearType::Strike, 1, false, 2},
         "course=05_course_02_en limit=01_strokes_en condition=02_strike_en clear=04_strikes_en get= within= "
         "limitNum=1 clearNum=1"},
        {"no plural for a spent limit", false, {LimitType::Time, 0, ClearType::Score, 50, false, 0},
         "limit=01_second_en condition=02_score_en clear=04_points_en get= within= moreThan= limitNum=0 "
         "clearNum=50"},
        {"frames in English: by", false, {LimitType::Frame, 10, ClearType::Score, 150, false, 1},
         "course=05_course_01_en limit=01_frames_en condition=02_score_en clear=04_points_en get= by= moreThan= "
         "limitNum=10 clearNum=150"},
        {"turkey picture with the course name", false, {LimitType::Stroke, 10, ClearType::Strike, 3, true, 1},
         "course=05_course_01_en turkey=03_get_the_turkey_en"},
        {"pins, target 30", false, {LimitType::Stroke, 2, ClearType::Pin, 30, false, 0},
         "limit=01_strokes_en clear=04_pins_en within= knockDownMoreThan= limitNum=2 clearNum=30"},
        {"pins, target 0", false, {LimitType::Stroke, 2, ClearType::Pin, 0, false, 0},
         "limit=01_strokes_en within= knockDownAllPins= limitNum=2"},
        {"Japanese spares", true, {LimitType::Frame, 5, ClearType::Spare, 2, false, 1},
         "course=05_course_01_jp limit=01_frame_jp condition=02_spare_jp clear=04_spares_jp limitNum=5 clearNum=2"},
        {"Japanese pins, target 0", true, {LimitType::Time, 40, ClearType::Pin, 0, false, 2},
         "course=05_course_02_jp limit=01_second_jp condition=02_pin_jp clear=03_knock_down_all_pins_jp limitNum=40"},
        {"Japanese fourth picture", true, {LimitType::Stroke, 12, ClearType::Strike, 4, true, 0},
         "turkey=03_get_the_fourth_jp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.japanese) {
            auto l = JapanesePage();
            l.c->Compose(c.m);
            EXPECT_EQ(l.Shown(), c.shown);
        } else {
            auto l = EnglishPage();
            l.c->Compose(c.m);
            EXPECT_EQ(l.Shown(), c.shown);
        }
    }
}

// Course 7 looks for entry 6 of an empty list, and Strike looks for entry 1 of a list that holds
// only entry 0. Both words stay hidden while the rest of the mission is still composed, with one
// log line for each missing name.
TEST(CourseLabelBadInput, AnIndexOutsideANameListShowsNoNameAndSaysOnce) {
    auto l = EnglishPage();
    l.c->courseNames = {};
    l.c->clearNames = {"04_points"};
    l.c->Compose({LimitType::Frame, 10, ClearType::Strike, 3, false, 7});
    EXPECT_EQ(l.world->log().CountPart("courseNames has no entry 6"), 1);
    EXPECT_EQ(l.world->log().CountPart("clearNames has no entry 1"), 1);
    EXPECT_EQ(l.Shown(), "limit=01_frames_en condition=02_strike_en get= by= limitNum=10 clearNum=3");
}

TEST(CourseLabel, ALineClosesUpAroundItsShownWordsCentredOnItsPoint) {
    // Real word sprites, so the widths are the atlas's.
    engine::World w{engine::WorldConfig{}};
    w.log().SetCapture(true);
    w.log().SetStderrLevel(engine::LogLevel::None);
    auto& line = w.CreateGameObject("Line");
    course_label::Line words;
    const char* names[] = {"00_within_s_en", "01_frame_s_en", "02_score_s_en", "04_points_s_en"};
    std::vector<engine::Sprite*> sprites;
    for (const char* n : names) {
        auto& go = w.CreateGameObject(n, &line.transform());
        // The x of 500 makes a word that was never moved easy to tell, and the height 7 and depth
        // 3 differ from the -100 and 0 of the centre passed below.
        go.transform().SetLocalPosition({500, 7, 3});
        auto* s = go.AddComponent<engine::Sprite>();
        s->SetSprite(n);
        sprites.push_back(s);
        words.push_back(&go);
    }
    sprites[1]->gameObject().SetActive(false);  // hidden: takes no room
    sprites[2]->rendererEnabled = false;        // not drawn: takes no room either
    course_label::SetCenterAligned(words, {20, -100, 0});
    // Only the sizes are read, so it does not matter that the words have already been moved.
    const float a = sprites[0]->GetBounds().size.x, d = sprites[3]->GetBounds().size.x;
    // With widths of zero both words would sit exactly at x 20 and the checks below would pass
    // without proving anything.
    ASSERT_GT(a, 10.0f);
    ASSERT_GT(d, 10.0f);
    // The two drawn words lie edge to edge with their joint middle at x 20. With widths of 60 and
    // 40 the left edge is -30, the first word's middle is 0 and the second's is 50, so the line
    // spans -30 to 70.
    const float left = 20 - (a + d) / 2;
    EXPECT_NEAR(sprites[0]->transform().localPosition().x, left + a / 2, 0.01f);
    EXPECT_NEAR(sprites[3]->transform().localPosition().x, left + a + d / 2, 0.01f);
    // Each keeps its own height and depth; the hidden ones stay where they were.
    EXPECT_EQ(sprites[3]->transform().localPosition().y, 7);
    EXPECT_EQ(sprites[3]->transform().localPosition().z, 3);
    EXPECT_EQ(sprites[1]->transform().localPosition().x, 500);
    EXPECT_EQ(sprites[2]->transform().localPosition().x, 500);
}

}  // namespace
