#pragma once
// Particles: camera-facing quads emitted at a rate and in bursts from the object's position into
// a cone around its forward (+z) axis, living startLifetime seconds, fading from startColor to
// endColor, pulled down by gravityModifier × 9.81 m/s². Simulated in game time in Update, so a
// paused game freezes them; World space leaves emitted particles behind a moving emitter, Local
// carries them along. Emission draws on the system's own random sequence, so effects never shift
// the game's random numbers.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

enum class SimulationSpace { Local, World };
// What a system does once it has finished playing: one-shot effects remove themselves.
enum class ParticleStopAction { None, Disable, Destroy };

struct ParticleBurst {
    float time = 0;  // seconds after the start of each cycle
    int count = 10;
    static void Reflect(RecordInfo<ParticleBurst>& r) {
        r.Field("time", &ParticleBurst::time);
        r.Field("count", &ParticleBurst::count);
    }
};

class ParticleSystem : public Renderer {
  public:
    float duration = 5.0f;  // one cycle; bursts repeat each cycle when looping
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};  // colour over the particle's life
    float endSize = 1.0f;        // size multiplier at the end of life
    float gravityModifier = 0;
    float rateOverTime = 10;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    float shapeAngle = 25;  // cone half-angle, degrees (0: a straight jet)
    float shapeRadius = 0;  // emission disc radius, metres
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    std::shared_ptr<Material> material;  // none: soft round dots, alpha-blended
    // On finishing in play (not in Simulate): Disable deactivates the object, Destroy destroys it.
    ParticleStopAction stopAction = ParticleStopAction::None;

    void Play();
    // Stops emitting; live particles play out (clear too: Stop(true)).
    void Stop(bool clear = false);
    void Clear() { mParticles.clear(); }
    void Emit(int count);
    // Runs the simulation forward by `seconds` at once (tests, pre-warming).
    void Simulate(float seconds);
    bool isPlaying() const { return mPlaying; }
    bool isEmitting() const { return mPlaying && !mStopped; }
    int particleCount() const { return int(mParticles.size()); }

    struct Particle {
        Vector3 position, velocity;  // in the simulation space
        float age, lifetime, size;
    };
    const std::vector<Particle>& particles() const { return mParticles; }

    void Awake() override;
    void Update() override;
    void Collect(RenderQueue& queue) override;
    static void Reflect(TypeInfo<ParticleSystem>& t);

  private:
    void Step(float dt);
    float Random01();
    std::vector<Particle> mParticles;
    bool mPlaying = false;
    bool mStopped = false;
    float mCycleTime = 0;
    float mEmitDebt = 0;
    size_t mNextBurst = 0;
    uint64_t mRng = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::SimulationSpace, "Local", "World");
ENGINE_ENUM_NAMES(engine::ParticleStopAction, "None", "Disable", "Destroy");
