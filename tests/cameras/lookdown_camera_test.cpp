// The look-down camera: always opens on the whole map, steps through the sets with standing pins
// and back, ignores requests during a move, and keeps a set on a moving island centred where it
// renders.
#include <gtest/gtest.h>

#include "camera_test_support.h"

using camtest::CameraWorld;
using engine::Vector3;
using game::LookdownCamera;

namespace {

// Carries its object along at a steady velocity (a moving island).
class TestDrift : public engine::Behaviour {
  public:
    // In units per second; zero keeps the island still in the tests that do not set it.
    Vector3 velocity{0, 0, 0};
    void Update() override {
        transform().SetPosition(transform().position() + velocity * world().time().deltaTime);
    }
    static void Reflect(engine::TypeInfo<TestDrift>&) {}
};

// Where the camera is placed in the scene, and so where the whole-map view must return. Its height
// is also kept when a set is framed.
const Vector3 kWholeMap{0, 40, 20};

// A world with one look-down camera and up to three sets. Tests normally call Open, run a frame,
// then pair each ChangeTarget with FinishMove, since a request made during a move is dropped.
struct LookdownRig {
    CameraWorld w;
    LookdownCamera* cam = nullptr;
    TestDrift* island = nullptr;

    // Takes one standing-pin count per set; at most three, the number of spots.
    explicit LookdownRig(std::vector<int> alive) {
        const Vector3 spots[] = {{-6, 0, 30}, {0, 0, 40}, {6, 0, 50}};
        island = w.Object("Island", {6, 0, 50}).AddComponent<TestDrift>();
        for (size_t i = 0; i < alive.size(); ++i) {
            // Only the third set rides on the island, so a test can move set 2 while the others
            // stay put.
            engine::Transform* parent = i == 2 ? &island->transform() : nullptr;
            engine::Transform& set = w.Object("Pins" + std::to_string(i), spots[i], parent).transform();
            w.stage->sets.push_back({&set, alive[i]});
        }
        engine::GameObject& go = w.Object("LookdownCamera", kWholeMap);
        go.transform().SetEulerAngles({90, 0, 0});
        go.AddComponent<engine::Camera>();
        cam = go.AddComponent<LookdownCamera>();
        // Set before the first frame, because this is the field of view the whole map is expected
        // to have later.
        cam->SetFieldOfView(60);
        w.Frames(1);  // registered, switched off
    }
    void Open() { cam->SetActive(true); }
    // Changes the counts in place and leaves the sets' transforms alone; the list must not be
    // longer than the one the rig was built with.
    void Alive(std::vector<int> alive) {
        for (size_t i = 0; i < alive.size(); ++i) w.stage->sets[i].alive = alive[i];
    }
    Vector3 Pos() const { return cam->transform().position(); }
    Vector3 SetPos(int i) const { return w.stage->sets[size_t(i)].transform->position(); }
    // Takes x and z from the set but the height from the whole map: set 1 at (0, 0, 40) gives (0,
    // 40, 40).
    Vector3 Above(int i) const { return {SetPos(i).x, kWholeMap.y, SetPos(i).z}; }
    // Where the renderer drew the last frame from (the only lens in this world is this camera's).
    const camtest::RecordingDevice::Pass& Drawn() {
        EXPECT_FALSE(w.device->passes.empty());
        return w.device->passes.back();
    }
    // The 120-frame limit, 2 s, leaves room for a 1 s move and makes a stuck one fail instead of
    // looping forever. The assertion leaves only this function, so the calling test carries on.
    void FinishMove() {
        for (int i = 0; i < 120 && !cam->IsMoveEnd(); ++i) w.Frames(1);
        ASSERT_TRUE(cam->IsMoveEnd());
    }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(TestDrift);

TEST(LookdownCamera, OpensOnTheWholeMapAndMovesLinearlyToTheFirstSetWithStandingPins) {
    LookdownRig rig({0, 10, 10});
    EXPECT_EQ(rig.w.stage->lookdown.get(), rig.cam);
    EXPECT_FALSE(rig.cam->gameObject().activeSelf());
    rig.Open();
    rig.w.Frames(1);
    EXPECT_TRUE(rig.cam->IsMoveEnd());
    EXPECT_EQ(rig.Pos(), kWholeMap);
    EXPECT_EQ(rig.cam->FieldOfView(), 60);
    EXPECT_EQ(rig.Drawn().position, kWholeMap);

    rig.cam->ChangeTarget();
    EXPECT_TRUE(rig.cam->IsTargetPins());
    // Set 0 has no standing pins and is passed over.
    EXPECT_EQ(rig.cam->TargetPinsIndex(), 1);
    rig.w.Frames(30);  // half of moveTime 1 s
    // Halfway from (0, 40, 20) to (0, 40, 40); the field of view is likewise halfway from 60 to
    // 10, which is 35.
    EXPECT_NEAR(glm::distance(rig.Pos(), Vector3(0, 40, 30)), 0, 1e-3);
    EXPECT_NEAR(rig.cam->FieldOfView(), 35, 1e-3);
    rig.FinishMove();
    // Compared exactly: the move has to finish on its end values, not merely close to them.
    EXPECT_EQ(rig.Pos(), rig.Above(1));
    EXPECT_EQ(rig.cam->FieldOfView(), 10);
    rig.w.Frames(1);
    EXPECT_NEAR(rig.Drawn().fieldOfView, 10, 1e-3);
    // One frame to register, one after opening, up to 61 for the 1 s move and one to draw the
    // result, 64 in all.
    EXPECT_LE(rig.w.world->time().frameCount, 1 + 1 + 61 + 1);
}

TEST(LookdownCamera, ChangeTargetDuringAMoveIsIgnored) {
    LookdownRig rig({10, 10, 10});
    rig.Open();
    rig.w.Frames(1);
    rig.cam->ChangeTarget();
    rig.w.Frames(10);
    rig.cam->ChangeTarget();
    rig.w.Frames(10);
    rig.cam->ChangeTarget();
    // The second and third requests came 10 and 20 frames into a 60-frame move, so neither
    // advanced the tour nor was saved for later.
    EXPECT_EQ(rig.cam->TargetPinsIndex(), 0);
    rig.FinishMove();
    EXPECT_EQ(rig.Pos(), rig.Above(0));
    rig.cam->ChangeTarget();
    EXPECT_EQ(rig.cam->TargetPinsIndex(), 1);
}

TEST(LookdownCamera, WalksUpThroughSetsWithStandingPinsThenBackToTheWholeMap) {
    struct Step {
        std::vector<int> alive;  // before the press
        bool framed;
        // Checked only when a set is framed; the 0 in the other rows has no meaning.
        int index;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // With counts 5, 0, 5 the first case frames set 0, skips set 1 for set 2, finds nothing
    // further and shows the whole map, then begins again at set 0. The other two cases cover a
    // request made when no pins stand at all.
    const Case cases[] = {
        {"skips empty sets, then returns after the last",
         {{{5, 0, 5}, true, 0}, {{5, 0, 5}, true, 2}, {{5, 0, 5}, false, 0}, {{5, 0, 5}, true, 0}}},
        {"every pin down while a set is framed", {{{5, 5, 5}, true, 0}, {{0, 0, 0}, false, 0}}},
        {"every pin down from the whole map", {{{0, 0, 0}, false, 0}, {{0, 0, 0}, false, 0}}},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so no tour position carries over from the case before.
        LookdownRig rig({0, 0, 0});
        rig.Open();
        rig.w.Frames(1);
        for (const Step& s : c.steps) {
            rig.Alive(s.alive);
            rig.cam->ChangeTarget();
            // Needed between steps, or the next request would fall within this move and be
            // ignored.
            rig.FinishMove();
            EXPECT_EQ(rig.cam->IsTargetPins(), s.framed) << c.name;
            if (s.framed) {
                EXPECT_EQ(rig.cam->TargetPinsIndex(), s.index) << c.name;
                EXPECT_EQ(rig.cam->FieldOfView(), 10) << c.name;
            } else {
                EXPECT_EQ(rig.Pos(), kWholeMap) << c.name;
                EXPECT_EQ(rig.cam->FieldOfView(), 60) << c.name;
            }
        }
    }
}

TEST(LookdownCamera, OpeningAlwaysStartsFromTheWholeMapHoweverItWasLeft) {
    // Covers leaving with set 1 framed and leaving 20 frames, a third of the way, into the move
    // towards it.
    for (bool midMove : {false, true}) {
        LookdownRig rig({10, 10, 10});
        rig.Open();
        rig.w.Frames(1);
        rig.cam->ChangeTarget();
        rig.FinishMove();
        rig.cam->ChangeTarget();  // towards set 1
        if (!midMove)
            rig.FinishMove();
        else
            rig.w.Frames(20);
        rig.cam->SetActive(false);
        EXPECT_FALSE(rig.cam->gameObject().activeSelf());
        // Checked with no frame in between: switching off itself puts the camera back.
        EXPECT_EQ(rig.Pos(), kWholeMap);
        // Time that passes while the camera is off must not change what it shows on opening.
        rig.w.Frames(5);

        rig.Open();
        EXPECT_FALSE(rig.cam->IsTargetPins());
        rig.w.Frames(1);
        EXPECT_TRUE(rig.cam->IsMoveEnd()) << (midMove ? "left mid-move" : "left framed");
        EXPECT_EQ(rig.Drawn().position, kWholeMap);
        EXPECT_EQ(rig.cam->FieldOfView(), 60);
        // The tour starts again from the first set.
        rig.cam->ChangeTarget();
        EXPECT_EQ(rig.cam->TargetPinsIndex(), 0);
    }
}

TEST(LookdownCamera, ASetOnAMovingIslandStaysCentredWhereTheCameraRenders) {
    LookdownRig rig({0, 0, 10});
    rig.Open();
    rig.w.Frames(1);
    rig.cam->ChangeTarget();
    ASSERT_EQ(rig.cam->TargetPinsIndex(), 2);
    // Set only after the request, so the move was aimed at the set's first place, (6, 0, 50), and
    // drift can be measured from there.
    rig.island->velocity = {1.5f, 0.4f, -1.0f};
    // Kept for the loop below, where the camera's own position has to stay equal to it however far
    // the island goes.
    const Vector3 aimed = rig.cam->TargetPosition();
    // While the move runs the render is shifted by the drift since it was aimed.
    rig.w.Frames(20);
    // After 20 frames, a third of a second, this is about (0.5, 0.13, -0.33).
    const Vector3 drift = rig.SetPos(2) - Vector3(6, 0, 50);
    // Read between frames, when the shift used for drawing has been taken off again; Drawn gives
    // the position with the shift.
    const Vector3 unshifted = rig.Pos();
    EXPECT_NEAR(rig.Drawn().position.x, unshifted.x + drift.x, 1e-3);
    EXPECT_NEAR(rig.Drawn().position.z, unshifted.z + drift.z, 1e-3);
    rig.FinishMove();
    for (int i = 0; i < 90; ++i) {
        rig.w.Frames(1);
        const Vector3 set = rig.SetPos(2);
        const Vector3 drawn = rig.Drawn().position;
        ASSERT_NEAR(drawn.x, set.x, 1e-3) << "frame " << i;
        ASSERT_NEAR(drawn.z, set.z, 1e-3) << "frame " << i;
        // The island also rises at 0.4 per second, but only x and z of the drift are followed; the
        // drawn height stays at 40.
        ASSERT_NEAR(drawn.y, kWholeMap.y, 1e-4) << "frame " << i;
        // Between renders the camera is back where its move put it.
        ASSERT_EQ(rig.Pos(), aimed) << "frame " << i;
    }
    // The whole map is never shifted.
    rig.Alive({0, 0, 0});
    // With no pins standing there is no set to go to, so this request returns to the whole map.
    rig.cam->ChangeTarget();
    rig.FinishMove();
    rig.w.Frames(1);
    EXPECT_EQ(rig.Drawn().position, kWholeMap);
}

TEST(LookdownCamera, AnObjectSwitchedOnDirectlyStillMoves) {
    // A scene with no stage controller leaves the camera on: its tour must still run.
    LookdownRig rig({10, 10, 10});
    // Goes to the object itself, bypassing the camera's own SetActive that Open calls.
    rig.cam->gameObject().SetActive(true);
    rig.FinishMove();  // the move its switching off prepared: the whole map
    EXPECT_EQ(rig.Pos(), kWholeMap);
    rig.cam->ChangeTarget();
    rig.FinishMove();
    EXPECT_EQ(rig.Pos(), rig.Above(0));
}
