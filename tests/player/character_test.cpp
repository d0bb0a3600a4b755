// The two character templates: hierarchy, faces and hands swapped by the animation's events, and
// the result reactions driven through the controller's parameters.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/texture.h"
#include "game/actors/player_mesh.h"
#include "player_fixture.h"

namespace player_test {
namespace {

// Only lines whose whole text equals `line` count, unlike ThrowRig::Logged, which accepts a
// substring. The count covers the whole capture, so clear it first to measure one step.
int Count(engine::World& w, const std::string& line) {
    int n = 0;
    for (auto& l : w.log().Captured()) n += l.text == line;
    return n;
}
// The face renderer must be a MeshRenderer, as the cast result is used at once. Comparing the
// returned pointers tests for the same texture object, not equal pixels, so the checks below rely
// on Load handing back the same object for the same path.
std::shared_ptr<engine::Texture> FaceTexture(Player& p) {
    return dynamic_cast<engine::MeshRenderer*>(p.faceRenderer.get())->material().mainTexture;
}
std::vector<bool> HandsShown(Player& p) {
    std::vector<bool> v;
    for (auto& h : p.hands) v.push_back(h->activeSelf());
    return v;
}

TEST(Character, HandsChangeOnEventsOnlyWhenTheIndexChanges) {
    ThrowRig rig;
    Player& p = rig.player();
    ASSERT_EQ(p.hands.size(), 3u);
    auto* mesh = p.character->GetComponent<PlayerMesh>();
    ASSERT_NE(mesh, nullptr);
    // Drops what the rig logged while starting, so the counts below cover only the calls made
    // here.
    rig.world().log().ClearCaptured();
    mesh->ChangeHand(2);
    // Repeating the current index must leave the hands alone and log nothing, which keeps the
    // count below at 1.
    mesh->ChangeHand(2);
    EXPECT_EQ(HandsShown(p), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Count(rig.world(), "ChangeHand 2"), 1);
    p.ChangeHand(3);  // one past the last hand: nothing
    EXPECT_EQ(HandsShown(p), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Count(rig.world(), "ChangeHand 3"), 0);
    // The idle animation holds the ball in the gripping hand.
    rig.stage().IdlePlayer();
    // The hand was left at index 2, so ending on index 1 shows that the idle animation made the
    // change.
    rig.Run(3);
    EXPECT_EQ(HandsShown(p), (std::vector<bool>{false, true, false}));
}

TEST(Character, FacesComeFromTheCharactersTextureFolder) {
    for (const char* tpl : {"Prefab/Character/Man", "Prefab/Character/Girl"}) {
        // ThrowRig places the Man template in its scene, so a plain world is built here to load
        // each character alone.
        engine::World w;
        w.log().SetCapture(true);
        w.log().SetStderrLevel(engine::LogLevel::None);
        ASSERT_TRUE(w.LoadSceneFromJson(engine::Json{{"objects", {{{"template", tpl}}}}}, tpl));
        w.Step(1.0f / 60);
        Player* p = w.FindObjectOfType<Player>();
        ASSERT_NE(p, nullptr);
        const bool girl = p->gender == Gender::Girl;
        EXPECT_EQ(std::string(tpl).ends_with("Girl"), girl);
        // The shadow casts from the model's hip.
        EXPECT_NE(p->transform().Find(girl ? "girl/kosi" : "man/kosi"), nullptr) << tpl;
        const std::string folder =
            girl ? "Texture/Character/Girl/girl_face" : "Texture/Character/Man/man_face";
        auto resting = w.assets().Load<engine::Texture>(folder + "01");
        ASSERT_NE(resting, nullptr) << tpl;
        EXPECT_EQ(FaceTexture(*p), resting);
        p->ChangeFace(3);
        EXPECT_EQ(FaceTexture(*p), w.assets().Load<engine::Texture>(folder + "03"));
        // Index 3 maps to the file ending in 03, but index 0 brings back the resting face, 01,
        // rather than a file 00.
        p->ChangeFace(0);
        EXPECT_EQ(FaceTexture(*p), resting);
        EXPECT_EQ(w.log().ErrorCount(), 0) << tpl;
    }
}

// Each case walks the same chain: Wait, the reaction, ResultHold, Cleared, then Idle. The Wait
// parameter is the odd one, as it plays the state named Miss.
TEST(Character, ResultReactionsPlayFromTheParameters) {
    struct Case {
        AnimatorResultParam param;
        const char* state;
        const char* line;
    } cases[] = {{AnimatorResultParam::Strike, "Strike", "StartResult = Strike"},
                 {AnimatorResultParam::Spare, "Spare", "StartResult = Spare"},
                 {AnimatorResultParam::Wait, "Miss", "StartResult = Wait"}};
    for (const Case& c : cases) {
        // A new rig for each case keeps animator parameters set by one reaction out of the next.
        ThrowRig rig;
        Player& p = rig.player();
        p.StartShotWait();
        rig.Run(2);
        EXPECT_EQ(p.Animator()->currentStateName(), "Wait");
        p.StartResult(c.param);
        EXPECT_EQ(p.GetAnimatorResultParam(), c.param);
        EXPECT_TRUE(rig.Logged(c.line));
        // At 60 steps a second, 20 frames is a third of a second, soon enough to catch the
        // reaction still playing. The further 150 frames, 2.5 seconds, let it finish and settle in
        // ResultHold.
        rig.Run(20);
        EXPECT_EQ(p.Animator()->currentStateName(), c.state);
        rig.Run(150);
        EXPECT_EQ(p.Animator()->currentStateName(), "ResultHold");
        p.StartGameClear(AnimatorResultParam::Cleared);
        rig.Run(20);
        EXPECT_EQ(p.Animator()->currentStateName(), "Cleared");
        // The next turn starts from the idle pose.
        rig.stage().IdlePlayer();
        rig.Run(1);
        EXPECT_EQ(p.Animator()->currentStateName(), "Idle");
        EXPECT_FALSE(p.Animator()->GetBool("IsResult"));
    }
}

TEST(Character, ALostStageSlumps) {
    ThrowRig rig;
    // No result comes first here, so Failed must be reachable straight from the rig's starting
    // state.
    rig.player().StartGameClear(AnimatorResultParam::Failed);
    rig.Run(20);
    EXPECT_EQ(rig.player().Animator()->currentStateName(), "Failed");
}

TEST(Character, ASecondPlayerDestroysItself) {
    // Extra objects go at the end of the scene, after the rig's own Man, so the Girl is the later
    // arrival and the one that must go.
    ThrowRig rig(0, engine::Json::array({{{"template", "Prefab/Character/Girl"}, {"name", "Second"}}}));
    rig.Run(2);
    EXPECT_EQ(rig.world().FindObjectsOfType<Player>().size(), 1u);
    EXPECT_EQ(rig.stage().Player(), &rig.player());
}

}  // namespace
}  // namespace player_test
