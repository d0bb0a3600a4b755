// World poses are remembered between reads; whatever moves, scales or reparents anywhere on the
// chain, a read must give what the local values say now.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "test_support.h"

using namespace engine;

namespace {

// The pose from the local values alone, with nothing remembered.
Matrix4 FreshWorld(const Transform& t) {
    Matrix4 m(1.0f);
    for (const Transform* p = &t; p; p = p->parent())
        m = glm::translate(Matrix4(1.0f), p->localPosition()) * glm::mat4_cast(p->localRotation()) *
            glm::scale(Matrix4(1.0f), p->localScale()) * m;
    return m;
}

void ExpectPose(const Transform& t, const std::string& when) {
    const Matrix4 want = FreshWorld(t), got = t.LocalToWorld();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) ASSERT_NEAR(got[c][r], want[c][r], 1e-3f) << t.gameObject().name << " after " << when;
    const Vector3 p = t.position(), wp(want[3]);
    ASSERT_NEAR(glm::distance(p, wp), 0.0f, 1e-3f) << t.gameObject().name << " after " << when;
    const Vector3 f = t.forward(), wf = glm::normalize(Vector3(want * Vector4(vec::forward, 0)));
    ASSERT_NEAR(glm::dot(f, wf), 1.0f, 1e-3f) << t.gameObject().name << " after " << when;
}

TEST(TransformPose, ReadsFollowEveryChangeOnTheChainAndReparenting) {
    coretest::TempAssets assets;
    auto w = coretest::MakeWorld(assets);
    std::vector<Transform*> ts;
    ts.push_back(&w->CreateGameObject("A").transform());
    ts.push_back(&w->CreateGameObject("B", ts[0]).transform());
    ts.push_back(&w->CreateGameObject("C", ts[1]).transform());
    ts.push_back(&w->CreateGameObject("D", ts[2]).transform());
    ts.push_back(&w->CreateGameObject("E").transform());
    Random rnd(11);
    auto v3 = [&](float lo, float hi) { return Vector3(rnd.Range(lo, hi), rnd.Range(lo, hi), rnd.Range(lo, hi)); };
    for (int step = 0; step < 400; ++step) {
        // Read first so every pose is remembered, then change one thing somewhere. Scales stay
        // uniform: rotation() ignores scale, as it always has.
        for (auto* t : ts) ExpectPose(*t, "reading");
        Transform& t = *ts[size_t(rnd.Range(0, int(ts.size())))];
        std::string what;
        switch (rnd.Range(0, 7)) {
            case 0: t.SetLocalPosition(v3(-5, 5)); what = "SetLocalPosition"; break;
            case 1: t.SetLocalRotation(quat::Euler(v3(-180, 180))); what = "SetLocalRotation"; break;
            case 2: t.SetLocalScale(Vector3(rnd.Range(0.5f, 2.0f))); what = "SetLocalScale"; break;
            case 3: t.SetPosition(v3(-5, 5)); what = "SetPosition"; break;
            case 4: t.SetRotation(quat::Euler(v3(-180, 180))); what = "SetRotation"; break;
            case 5: t.Rotate(v3(-30, 30), Space::World); what = "Rotate"; break;
            default: {
                // Any other transform that is not below this one, or none.
                Transform* np = ts[size_t(rnd.Range(0, int(ts.size())))];
                if (np->IsChildOf(t)) np = nullptr;
                t.SetParent(np, rnd.Range(0, 2) == 0);
                what = "SetParent";
            }
        }
        for (auto* o : ts) ExpectPose(*o, what + " of " + t.gameObject().name);
    }
}

}  // namespace
