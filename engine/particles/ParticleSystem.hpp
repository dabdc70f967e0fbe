#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/particles/Particle.hpp"
#include "engine/reflect/EnumNames.hpp"

namespace spn {

template <class R>
class RecordBuilder;

enum class ParticleShape { Cone, Box, Sphere, Point };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
constexpr auto EnumNames(ParticleShape) {
    return std::to_array<EnumName<ParticleShape>>({
        {"Cone", ParticleShape::Cone},
        {"Box", ParticleShape::Box},
        {"Sphere", ParticleShape::Sphere},
        {"Point", ParticleShape::Point},
    });
}
constexpr auto EnumNames(ParticleSimulationSpace) {
    return std::to_array<EnumName<ParticleSimulationSpace>>({
        {"Local", ParticleSimulationSpace::Local},
        {"World", ParticleSimulationSpace::World},
    });
}
constexpr auto EnumNames(ParticleStopBehavior) {
    return std::to_array<EnumName<ParticleStopBehavior>>({
        {"StopEmitting", ParticleStopBehavior::StopEmitting},
        {"StopEmittingAndClear", ParticleStopBehavior::StopEmittingAndClear},
    });
}

// The most a scene file may ask of one effect; each is far past what a phone draws, and
// below them no count can cost gigabytes or a frame of seconds.
inline constexpr int kMaxParticlesLimit = 100000;
inline constexpr float kMaxRateOverTime = 100000.0f;  // particles per second
inline constexpr int kMaxBurstCount = 100000;
inline constexpr int kMaxBurstCycles = 10000;

// A number of particles emitted at a time of the cycle, `cycles` times `repeatInterval` apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycles = 1;
    float repeatInterval = 0.01f;

    static void Describe(RecordBuilder<ParticleBurst>& r);
};

// Emits and moves particles; the ParticleSystemRenderer on the same object draws them as
// camera-facing quads. The simulation is headless and deterministic: a fixed seed (or a
// seed drawn from the game's Random when `useAutoRandomSeed`) and fixed frame times give
// the same particles on every run. Time is game time times `simulationSpeed`, which may
// change at any time (a tool speeding its sparks up): the effect carries on from where it is,
// and the particles a step emits at its rate are spread along the step as they were born.
//
// A cycle lasts `duration` seconds; looping systems start the next cycle, others stop
// emitting at its end and stop playing when their last particle dies.
class ParticleSystem final : public Component {
public:
    // --- main ---
    float duration = 5.0f;
    bool looping = true;
    float startDelay = 0.0f;     // seconds before the first cycle
    float startLifetime = 5.0f;  // seconds; with startLifetimeMax > startLifetime, random in between
    float startLifetimeMax = 0.0f;
    float startSpeed = 5.0f;  // units per second, along the shape's emit direction
    float startSpeedMax = 0.0f;
    float startSize = 1.0f;  // world units, the billboard's side
    float startSizeMax = 0.0f;
    float startRotation = 0.0f;  // degrees
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f;  // times 9.81 units/s^2 downwards
    float simulationSpeed = 1.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool playOnAwake = true;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    bool fadeOut = false;       // alpha falls linearly to 0 over a particle's life
    float endSizeScale = 1.0f;  // size multiplier reached at the end of a particle's life

    // --- emission ---
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;

    // --- shape (local to the object; the cone and box emit along +Z) ---
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25.0f;  // cone half angle, degrees
    float radius = 1.0f;  // cone base and sphere radius
    glm::vec3 boxSize{1.0f};

    // --- randomness ---
    bool useAutoRandomSeed = true;
    int randomSeed = 0;

    void OnEnable() override;
    // Switching the effect off ends it and clears its particles; play on awake starts it again.
    void OnDisable() override;
    void Update() override;

    // Starts (or resumes after Pause). With children, also plays the particle systems below
    // this object. On a system that is playing it does nothing, to its children neither.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` of system time as a frame would (before simulationSpeed).
    void Simulate(float seconds);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const;
    float time() const { return cycleTime_; }  // seconds into the current cycle
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's position in world space, whatever the simulation space.
    glm::vec3 WorldPosition(const Particle& particle) const;

private:
    enum class State { Stopped, Playing, Paused };

    void Reseed();
    void Restart();
    void Step(float dt);
    // A new particle `age` seconds old, moved on by that much under `gravity` (dropped if that outlives it).
    void EmitOne(float age, const glm::vec3& gravity);
    // How many more particles fit under maxParticles (itself capped at kMaxParticlesLimit).
    int Room() const;
    glm::vec3 Gravity() const;
    // Ages and moves a particle; false once it has lived out its lifetime.
    bool Age(Particle& p, float dt, const glm::vec3& gravity) const;
    float RandomUnit();
    float RandomBetween(float a, float bOrZero);
    void ForEachSystem(bool withChildren, void (ParticleSystem::*action)());
    void PlaySelf();
    void PauseSelf();
    void ClearSelf();

    std::vector<Particle> particles_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float delayLeft_ = 0.0f;
    double emitDebt_ = 0.0;  // fractional particles owed by the rate
    std::vector<int> burstCyclesDone_;
    std::mt19937 rng_;
    bool seeded_ = false;
};

}  // namespace spn
