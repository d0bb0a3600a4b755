// The camera templates: they load cleanly, the player camera has its six views, and each camera
// frames what it is for on a 540 x 960 portrait screen, seen through its own lens.
#include <gtest/gtest.h>

#include "camera_test_support.h"

using camtest::CameraWorld;
using camtest::Inside;
using engine::Vector3;

namespace {

// The helpers here turn world points into viewport coordinates through a camera's own lens and
// measure how much of the screen a group of points spans, failing for points out of view. The
// tests create a camera from its template and run a frame so that it registers and is switched
// off. Then they give it a subject, switch it on and check the measured share against limits.
// Registration has to come first, because it would switch off a camera that was already on.
Vector3 ViewportPoint(const game::CameraBase& cam, const Vector3& p) {
    const engine::Camera* lens = game::LensOf(cam);
    EXPECT_NE(lens, nullptr) << cam.gameObject().name << " has no lens";
    // With no lens the result has a negative depth, so Inside rejects it and the caller fails
    // without a null dereference.
    return lens ? lens->WorldToViewportPoint(p) : Vector3(-1);
}

// A standing character about 1.7 high at `at`, as points on its outline.
std::vector<Vector3> Character(Vector3 at) {
    // Feet, top of the head and two points at 1.4, half a unit apart. The offsets follow the world
    // axes, so the outline does not turn with the player.
    return {at, at + Vector3(0, 1.7f, 0), at + Vector3(-0.25f, 1.4f, 0), at + Vector3(0.25f, 1.4f, 0)};
}

// Screen-height share between the lowest and highest of the points; every point must be in view.
float ScreenHeightShare(const game::CameraBase& cam, const std::vector<Vector3>& points) {
    // The limits start crossed so that the first visible point sets both: heights 0.3 and 0.7 give
    // 0.4. An empty list would give -1. A point out of view is reported but still widens the span.
    float lo = 1, hi = 0;
    for (const Vector3& p : points) {
        const Vector3 v = ViewportPoint(cam, p);
        EXPECT_TRUE(Inside(v)) << "point (" << p.x << ", " << p.y << ", " << p.z << ") at screen (" << v.x
                               << ", " << v.y << ")";
        lo = std::min(lo, v.y);
        hi = std::max(hi, v.y);
    }
    return hi - lo;
}

// The same measure as ScreenHeightShare taken across the screen, for pin sets, whose width matters
// more than their height.
float ScreenWidthShare(const game::CameraBase& cam, const std::vector<Vector3>& points) {
    float lo = 1, hi = 0;
    for (const Vector3& p : points) {
        const Vector3 v = ViewportPoint(cam, p);
        EXPECT_TRUE(Inside(v)) << "point (" << p.x << ", " << p.y << ", " << p.z << ")";
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
    }
    return hi - lo;
}

// Ten pin spots, 0.3 apart, the head pin at the set's origin and the rows going away along +z,
// each pin with its foot and its top (0.38 high).
std::vector<Vector3> PinSet(Vector3 at) {
    std::vector<Vector3> out;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i <= row; ++i) {
            // Centres each row on the set's axis: row 3 has x at -0.45, -0.15, 0.15 and 0.45, with
            // z at 0.78. The four rows give 1 + 2 + 3 + 4 = 10 pins, so 20 points.
            const Vector3 foot = at + Vector3((i - row * 0.5f) * 0.3f, 0, row * 0.26f);
            out.push_back(foot);
            out.push_back(foot + Vector3(0, 0.38f, 0));
        }
    return out;
}

// Returns null after recording the failure. A fatal gtest assertion cannot be used in a function
// that returns a value, so each caller asserts on the result before using it.
template <class T>
T* FromTemplate(CameraWorld& w, const char* path) {
    engine::GameObject* go = w.world->Instantiate(path);
    EXPECT_NE(go, nullptr) << path;
    if (!go) return nullptr;
    T* cam = go->GetComponent<T>();
    EXPECT_NE(cam, nullptr) << path;
    return cam;
}

}  // namespace

TEST(CameraTemplates, LoadWithoutErrors) {
    CameraWorld w;
    for (const char* path :
         {"Prefab/Camera/PlayerCamera", "Prefab/Camera/BallCamera", "Prefab/Camera/PinZoomCamera",
          "Prefab/Camera/GameEndCamera", "Prefab/Camera/LookdownCamera", "Prefab/Camera/TargetRotateCamera"})
        EXPECT_NE(w.world->Instantiate(path), nullptr) << path;
    // Runs a frame before counting, so errors logged while the new objects first update are
    // counted too.
    w.Frames(1);
    EXPECT_EQ(w.world->log().ErrorCount(), 0);
    // The test world keeps its log off stderr, so the text of each error is added to the test
    // output here.
    for (auto& line : w.world->log().Captured())
        if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
}

TEST(CameraTemplates, PlayerCameraFramesTheCharacterInEveryView) {
    CameraWorld w;
    auto* cam = FromTemplate<game::PlayerCamera>(w, "Prefab/Camera/PlayerCamera");
    ASSERT_NE(cam, nullptr);
    const char* names[] = {"Normal", "BirdView", "Down", "Up", "Left", "Right"};
    // Fatal, because the loop below indexes six entries.
    ASSERT_EQ(cam->CangeCameraDataList.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cam->CangeCameraDataList[size_t(i)].name, names[i]);
    engine::Transform& player = w.Object("Player", {3, 1, 7}).transform();
    player.SetEulerAngles({0, 40, 0});
    w.Frames(1);
    cam->SetMoveTarget(&player);
    cam->SetLookTarget(&player);
    w.stage->SwitchCamera(*cam);
    for (int type = 0; type < 6; ++type) {
        SCOPED_TRACE(names[type]);
        cam->SetCameraType(type);
        // No frames run between views, so the camera has to be brought to its new place here
        // before it is measured.
        cam->UpdateImmediatelyAll();
        const float share = ScreenHeightShare(*cam, Character(player.position()));
        // On the 960-high screen these limits are about 77 and 576 pixels.
        EXPECT_GT(share, 0.08f);
        EXPECT_LT(share, 0.6f);
    }
    // The normal view sees the course ahead: ground 25 along the player's facing is on screen,
    // above the character.
    cam->SetCameraType(0);
    cam->UpdateImmediatelyAll();
    // With the player at (3, 1, 7) turned 40 degrees, this is about (19.1, 1, 26.2).
    const Vector3 ahead = player.position() + player.forward() * 25.0f;
    const Vector3 v = ViewportPoint(*cam, ahead);
    EXPECT_TRUE(Inside(v));
    EXPECT_GT(v.y, ViewportPoint(*cam, player.position() + Vector3(0, 1.7f, 0)).y);
}

TEST(CameraTemplates, BallCameraSeesTheBallAndThePinsAhead) {
    CameraWorld w;
    auto* cam = FromTemplate<game::BallCamera>(w, "Prefab/Camera/BallCamera");
    ASSERT_NE(cam, nullptr);
    // The centre is one radius, 0.15, above the ground at y = 0; the points below subtract it to
    // reach the ball's foot and the pins' feet.
    engine::Transform& ball = w.Object("Ball", {0, 0.15f, 10}).transform();
    w.Frames(1);
    cam->SetTarget(&ball);
    cam->SetMoveDirection({0, 0, 1});
    w.stage->SwitchCamera(*cam);
    w.Frames(1);
    const Vector3 b = ball.position();
    const float share = ScreenHeightShare(*cam, {b + Vector3(0, -0.15f, 0), b + Vector3(0, 0.15f, 0)});
    EXPECT_GT(share, 0.03f);  // a ball, not a speck
    // Called only for the in-view check on every point, with the share dropped. The sets stand at
    // z = 16 and z = 25.
    for (float ahead : {6.0f, 15.0f}) ScreenHeightShare(*cam, PinSet(b + Vector3(0, -0.15f, ahead)));
}

TEST(CameraTemplates, PinZoomCameraFillsTheViewWithItsSet) {
    CameraWorld w;
    engine::Transform& set = w.Object("Pins", {4, 0.5f, 30}).transform();
    set.SetEulerAngles({0, 25, 0});
    auto* cam = FromTemplate<game::PinZoomCamera>(w, "Prefab/Camera/PinZoomCamera");
    ASSERT_NE(cam, nullptr);
    // Parented before the first frame, since the camera takes its parent set as the target it
    // frames.
    cam->transform().SetParent(&set, false);
    w.Frames(1);
    w.stage->SwitchCamera(*cam);
    w.Frames(1);
    std::vector<Vector3> pins;
    // The spots are built around the origin and then carried into the set's place and 25 degree
    // turn, so the rows follow the set's own facing.
    for (Vector3 p : PinSet({0, 0, 0})) pins.push_back(set.TransformPoint(p));
    EXPECT_GT(ScreenWidthShare(*cam, pins), 0.3f);
}

TEST(CameraTemplates, GameEndCameraShowsTheCharacterWhole) {
    CameraWorld w;
    auto* cam = FromTemplate<game::GameEndCamera>(w, "Prefab/Camera/GameEndCamera");
    ASSERT_NE(cam, nullptr);
    engine::Transform& player = w.Object("Player", {-2, 0, 5}).transform();
    player.SetEulerAngles({0, 200, 0});
    w.Frames(1);
    cam->SetTarget(&player);
    w.stage->SwitchCamera(*cam);
    w.Frames(1);
    const float share = ScreenHeightShare(*cam, Character(player.position()));
    EXPECT_GT(share, 0.3f);
    EXPECT_LT(share, 0.8f);
    // A dot product below -0.9 keeps the two facings within about 26 degrees of directly opposed.
    EXPECT_LT(glm::dot(cam->transform().forward(), player.forward()), -0.9f);  // face to face
}

TEST(CameraTemplates, LookdownCameraFramesAWholeSetFromAbove) {
    CameraWorld w;
    engine::Transform& set = w.Object("Pins", {-5, 0, 35}).transform();
    // The set needs standing pins, or ChangeTarget would pass over it.
    w.stage->sets.push_back({&set, 10});
    auto* cam = FromTemplate<game::LookdownCamera>(w, "Prefab/Camera/LookdownCamera");
    ASSERT_NE(cam, nullptr);
    w.Frames(1);
    // Switched on directly, because this camera is not among the four that SwitchCamera turns off
    // and on.
    cam->SetActive(true);
    w.Frames(1);
    cam->ChangeTarget();
    // About 1.17 s, to let the move to the set end before the framing is measured.
    w.Frames(70);
    ASSERT_TRUE(cam->IsTargetPins());
    std::vector<Vector3> pins = PinSet(set.position());
    const float share = ScreenWidthShare(*cam, pins);
    EXPECT_GT(share, 0.2f);
    // Centred: the middle of the set is in the middle of the screen.
    const Vector3 mid = ViewportPoint(*cam, set.position() + Vector3(0, 0, 0.39f));
    // The rows are 3 * 0.26 = 0.78 deep, so 0.39 is their middle. The camera stops over the set's
    // origin, the head pin, which is why y gets a wider tolerance than x.
    EXPECT_NEAR(mid.x, 0.5f, 0.01f);
    EXPECT_NEAR(mid.y, 0.5f, 0.1f);
}
