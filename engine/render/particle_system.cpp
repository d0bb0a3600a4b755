/*
 * Simulates a pool of particles and turns it into sorted, camera-facing quads. Update and Simulate
 * both advance through Step, which moves and expires the live particles, then emits new ones
 * through Emit. Two flags carry the state: mStopped ends emission, while mPlaying stays set until
 * the last particle has died. Collect only reads the pool, converting the camera into the
 * simulation space so that local and world particles share one path. Awake must seed the generator
 * before anything is emitted.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace engine {

float ParticleSystem::Random01() {
    // xorshift64*: small, fast and independent of the world's generator.
    mRng ^= mRng >> 12;
    mRng ^= mRng << 25;
    mRng ^= mRng >> 27;
    // The top 24 bits of the product fit a float exactly, so the result lies in 0..1 and never
    // reaches 1.
    return float((mRng * 2685821657736338717ULL) >> 40) / float(1ULL << 24);
}

void ParticleSystem::Awake() {
    mRng = 0x9E3779B97F4A7C15ULL ^ (InstanceId() * 0xBF58476D1CE4E5B9ULL);
    // A zero state would stay zero through every shift and xor, and Random01 would return 0 for
    // good.
    if (!mRng) mRng = 1;
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Calling Play while already emitting leaves the cycle alone; after a Stop it restarts the
    // cycle, and particles still alive carry on.
    if (!mPlaying || mStopped) {
        mCycleTime = 0;
        mNextBurst = 0;
        mEmitDebt = 0;
    }
    mPlaying = true;
    mStopped = false;
}

void ParticleSystem::Stop(bool clear) {
    mStopped = true;
    if (clear) mParticles.clear();
    if (mParticles.empty()) mPlaying = false;
}

void ParticleSystem::Emit(int count) {
    // Local particles live in the object's unscaled frame; world ones take its pose now.
    Quaternion rot = simulationSpace == SimulationSpace::World ? transform().rotation() : quat::Identity();
    Vector3 origin = simulationSpace == SimulationSpace::World ? transform().position() : Vector3(0);
    for (int i = 0; i < count && int(mParticles.size()) < std::max(maxParticles, 0); ++i) {
        float a = Random01() * 2 * kPi;
        // The square root spreads directions evenly over the cone's cross-section instead of
        // crowding the axis. The clamp to 89 degrees keeps the tangent finite.
        float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad) * std::sqrt(Random01());
        Vector3 dir = SafeNormalize(Vector3(std::cos(a) * spread, std::sin(a) * spread, 1));
        float rr = shapeRadius * std::sqrt(Random01());
        // Shares the angle a with the direction, so a particle starting off-centre leans outward
        // from its own side of the disc.
        Vector3 offset(std::cos(a) * rr, std::sin(a) * rr, 0);
        Particle p;
        p.position = origin + rot * offset;
        p.velocity = rot * dir * startSpeed;
        p.age = 0;
        // Keeps the lifetime above zero, because Collect divides by it.
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        mParticles.push_back(p);
    }
    if (count > 0) mPlaying = true;
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0) return;
    Vector3 g(0, -9.81f * gravityModifier, 0);
    // Gravity is a world direction; turning it into the object's frame here cancels the rotation
    // Collect applies when drawing.
    if (simulationSpace == SimulationSpace::Local) g = glm::inverse(transform().rotation()) * g;
    for (auto& p : mParticles) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (mPlaying && !mStopped) {
        float before = mCycleTime;
        mCycleTime += dt;
        // Sorting a copy leaves the bursts field in its given order. mNextBurst indexes this
        // sorted order, not the field.
        std::vector<ParticleBurst> sorted = bursts;
        std::stable_sort(sorted.begin(), sorted.end(), [](auto& x, auto& y) { return x.time < y.time; });
        while (mNextBurst < sorted.size() && sorted[mNextBurst].time <= mCycleTime &&
               sorted[mNextBurst].time >= before - 1e-6f) {
            Emit(sorted[mNextBurst].count);
            ++mNextBurst;
        }
        // Carries the fraction between steps: at rate 10 and dt 0.25 the debt is 2.5, so 2 are
        // emitted and 0.5 is kept, and the next step emits 3.
        mEmitDebt += rateOverTime * dt;
        int n = int(mEmitDebt);
        mEmitDebt -= float(n);
        Emit(n);
        if (mCycleTime >= duration) {
            if (looping) {
                // Keeps the overshoot so cycles do not drift: with duration 5, a time of 5.25
                // becomes 0.25. The minimum avoids a remainder by zero.
                mCycleTime = std::fmod(mCycleTime, std::max(duration, 1e-3f));
                mNextBurst = 0;
                // Bursts at the very start of the new cycle fire now.
                while (mNextBurst < sorted.size() && sorted[mNextBurst].time <= mCycleTime) {
                    Emit(sorted[mNextBurst].count);
                    ++mNextBurst;
                }
            } else {
                mStopped = true;
            }
        }
    }
    if (mStopped && mParticles.empty()) mPlaying = false;
}

void ParticleSystem::Update() {
    // Taken before Step, so the stop action runs only in the update where playing ends, not on
    // each later one.
    const bool wasPlaying = mPlaying;
    Step(world().time().deltaTime);
    if (!wasPlaying || mPlaying) return;
    if (stopAction == ParticleStopAction::Disable) gameObject().SetActive(false);
    else if (stopAction == ParticleStopAction::Destroy) world().Destroy(gameObject());
}

void ParticleSystem::Simulate(float seconds) {
    // Short slices make a long warm-up move and emit much as ordinary frames would; the last slice
    // takes the remainder.
    const float step = 1.0f / 60.0f;
    while (seconds > 1e-6f) {
        float dt = std::min(step, seconds);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::Collect(RenderQueue& q) {
    if (mParticles.empty()) return;
    // The object's scale is left out, so it does not affect particle sizes or paths.
    Matrix4 model =
        simulationSpace == SimulationSpace::Local
            ? glm::translate(Matrix4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation())
            : Matrix4(1.0f);
    // Billboards face the camera plane; corners are built in simulation space.
    Matrix4 toSim = glm::inverse(model);
    Matrix4 camWorld = glm::inverse(q.camera().worldToCameraMatrix());
    // A w of 0 transforms a direction without translation; the camera position below uses 1
    // because it is a point.
    Vector3 right = SafeNormalize(Vector3(toSim * Vector4(Vector3(camWorld[0]), 0)));
    Vector3 up = SafeNormalize(Vector3(toSim * Vector4(Vector3(camWorld[1]), 0)));
    Vector3 fwd = Vector3(toSim * Vector4(Vector3(camWorld[2]), 0));
    Vector3 camPos = Vector3(toSim * Vector4(q.cameraPosition(), 1));
    std::vector<const Particle*> order;
    order.reserve(mParticles.size());
    for (auto& p : mParticles) order.push_back(&p);
    std::sort(order.begin(), order.end(), [&](const Particle* a, const Particle* b) {
        // Farthest along the view direction comes first, so nearer quads blend over those behind.
        // Only pointers are sorted.
        return glm::dot(a->position - camPos, fwd) > glm::dot(b->position - camPos, fwd);
    });
    std::vector<SpriteQuad> quads;
    quads.reserve(order.size());
    for (const Particle* p : order) {
        float t = std::clamp(p->age / p->lifetime, 0.0f, 1.0f);
        // At a quarter of its life with endSize 3, a particle of size 1 is drawn 1.5 across, so
        // half is 0.75.
        float half = 0.5f * p->size * mathf::Lerp(1.0f, endSize, t);
        Vector3 r = right * half, u = up * half;
        SpriteQuad s;
        s.corners[0] = p->position - r - u;
        s.corners[1] = p->position + r - u;
        s.corners[2] = p->position + r + u;
        s.corners[3] = p->position - r + u;
        s.color = Color::Lerp(startColor, endColor, t);
        quads.push_back(s);
    }
    DrawItem style = RenderQueue::SpriteStyle();
    Texture* tex = nullptr;
    int queueNo = 3000;
    static const std::shared_ptr<Texture> kDot = Texture::Builtin("SoftDot");
    if (material) {
        DrawItem m = material->Style();
        // An opaque material is drawn with alpha blending, since otherwise the fade in the
        // colour's alpha would not show.
        style.blend = m.blend == BlendMode::Opaque ? BlendMode::Alpha : m.blend;
        style.color = m.color;
        style.uvOffset = m.uvOffset;
        style.uvScale = m.uvScale;
        style.fog = m.fog;
        tex = material->mainTexture.get();
        queueNo = std::max(material->Queue(), 3000);
    } else {
        tex = kDot.get();
    }
    q.AddQuads(quads, model, style, tex, SortKey{queueNo, sortingLayer, sortingOrder});
}

// Members are published under these strings, so renaming a member in C++ leaves its published name
// unchanged until the string is edited too.
void ParticleSystem::Reflect(TypeInfo<ParticleSystem>& t) {
    t.Inherit<Renderer>();
    t.Field("duration", &ParticleSystem::duration);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("endSize", &ParticleSystem::endSize);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("material", &ParticleSystem::material);
    t.Field("stopAction", &ParticleSystem::stopAction);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Clear", &ParticleSystem::Clear);
}

}  // namespace engine

using engine::ParticleSystem;
ENGINE_REGISTER_COMPONENT(ParticleSystem);
