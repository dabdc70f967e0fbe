/*
 * Emits particles over a repeating or single cycle, then ages, moves and drops them. Update and
 * Simulate both advance time through Step, which ages the live particles first and then spends the
 * step on the start delay and on cycle passes that create new ones through EmitOne. Whether the
 * system plays and whether it still emits are kept apart, so a finished effect can play on until
 * its last particle dies. Restart resets the cycle clock, delay, debt and burst counters before a
 * fresh start.
 */
#include "engine/particles/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Random.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {
namespace {

constexpr float kGravity = 9.81f;
// Tolerance for times that should meet exactly but are sums of float frame times.
constexpr float kTimeEpsilon = 1e-5f;

}  // namespace

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

// Leaves the cycle fields as they are: the next PlaySelf finds the system stopped and resets them
// through Restart.
void ParticleSystem::OnDisable() {
    state_ = State::Stopped;
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Update() {
    // Only a pause freezes the particles. A stopped system still steps, so those left behind by
    // Stop move on and die normally.
    if (state_ == State::Paused) return;
    const Time& t = world().time;
    Step((useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * std::max(0.0f, simulationSpeed));
}

// Runs the action on this system first, then on those below. The comparison with this keeps it
// from running twice here should the search return this system as well.
void ParticleSystem::ForEachSystem(bool withChildren, void (ParticleSystem::*action)()) {
    (this->*action)();
    if (!withChildren) return;
    for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        if (child != this) (child->*action)();
}

void ParticleSystem::Play(bool withChildren) {
    // Tools ask for their effect on every step: asking again changes nothing, below it either.
    if (state_ == State::Playing) return;
    ForEachSystem(withChildren, &ParticleSystem::PlaySelf);
}
void ParticleSystem::Pause(bool withChildren) { ForEachSystem(withChildren, &ParticleSystem::PauseSelf); }
void ParticleSystem::Clear(bool withChildren) { ForEachSystem(withChildren, &ParticleSystem::ClearSelf); }

// Walks the children itself because ForEachSystem takes only actions without arguments, and
// behavior has to reach each system.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    auto stop = [behavior](ParticleSystem& ps) {
        ps.state_ = State::Stopped;
        ps.emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.particles_.clear();
    };
    stop(*this);
    if (!withChildren) return;
    for (ParticleSystem* child : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        if (child != this) stop(*child);
}

void ParticleSystem::PlaySelf() {
    // Play has checked this for its own system only; children and OnEnable arrive here directly,
    // and a restart would throw their cycle back to zero.
    if (state_ == State::Playing) return;
    // Resuming skips Restart, so cycle time, owed particles, burst counts and the random sequence
    // carry on where they were.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    Restart();
    state_ = State::Playing;
    emitting_ = true;
}

void ParticleSystem::PauseSelf() {
    // A stopped system stays stopped, so a later Play restarts it instead of resuming.
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::ClearSelf() { particles_.clear(); }

void ParticleSystem::Reseed() {
    // A fixed seed replays the same effect on every Play; an automatic one follows the game's Random.
    const uint32_t seed = useAutoRandomSeed
                              ? static_cast<uint32_t>(math::Random::Range(0, std::numeric_limits<int>::max()))
                              : static_cast<uint32_t>(randomSeed);
    rng_.seed(seed);
    seeded_ = true;
}

// Does not touch particles_: those still alive from an earlier run live on beside the new ones.
void ParticleSystem::Restart() {
    Reseed();
    cycleTime_ = 0.0f;
    delayLeft_ = std::max(0.0f, startDelay);
    emitDebt_ = 0.0;
    burstCyclesDone_.assign(bursts.size(), 0);
}

bool ParticleSystem::isEmitting() const { return state_ == State::Playing && emitting_; }

void ParticleSystem::Emit(int count) {
    // Covers a system that has never been played. Later calls continue the sequence, until the
    // next Restart seeds it again.
    if (!seeded_) Reseed();
    const int n = std::min(count, Room());  // past the room they would all be dropped anyway
    for (int i = 0; i < n; ++i) EmitOne(0.0f, Gravity());
}

// Comes out as 0, not negative, when maxParticles is lowered below the number alive; the surplus
// is not removed but dies of age.
int ParticleSystem::Room() const {
    return std::max(0, std::min(maxParticles, kMaxParticlesLimit) - static_cast<int>(particles_.size()));
}

// Skips Update's pause check: on a paused or stopped system this ages and moves the particles but
// emits none.
void ParticleSystem::Simulate(float seconds) { Step(seconds * std::max(0.0f, simulationSpeed)); }

glm::vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return simulationSpace == ParticleSimulationSpace::World ? particle.position
                                                             : transform().TransformPoint(particle.position);
}

// The result lies in [0, 1): the shift leaves 24 bits and the divisor is 2^24, so 1 itself is not
// reached.
float ParticleSystem::RandomUnit() {
    // 24 bits, exactly representable: the same values on every standard library.
    return static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
}

// With a maximum at or below a, no random number is drawn. Start speeds 5 and 0 give exactly 5,
// while 5 and 8 give 5 up to 8; raising a maximum above its minimum therefore shifts the later
// draws of a fixed seed.
float ParticleSystem::RandomBetween(float a, float bOrZero) {
    if (bOrZero <= a) return a;
    const float offset = (bOrZero - a) * RandomUnit();
    return a + offset;
}

// Local particles need the downward pull expressed in the object's own axes, or a tilted object
// would make them fall sideways.
glm::vec3 ParticleSystem::Gravity() const {
    glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0.0f)
        gravity = transform().InverseTransformDirection(gravity);
    return gravity;
}

bool ParticleSystem::Age(Particle& p, float dt, const glm::vec3& gravity) const {
    p.age += dt;
    // Leaving here keeps the code below to a positive lifetime and t under 1, so the faded alpha
    // cannot go negative. The particle is then only half updated, and callers must discard it.
    if (p.age >= p.startLifetime - kTimeEpsilon) return false;
    // Velocity changes before position, so the move already uses the new speed; swapping the two
    // lines changes the paths.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    const float t = p.normalizedAge();
    p.size = p.startSize * math::LerpUnclamped(1.0f, endSizeScale, t);
    p.color = p.startColor;
    if (fadeOut) p.color.a *= 1.0f - t;
    return true;
}

void ParticleSystem::EmitOne(float age, const glm::vec3& gravity) {
    // Tested before any draw, so a full system does not use up random numbers.
    if (Room() == 0) return;
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    switch (shape) {
        case ParticleShape::Cone: {
            glm::vec2 q;
            // Draws points in the square until one falls inside the unit circle, which spreads
            // them evenly over the disc and keeps the length of q at 1 or less.
            do {
                const float x = RandomUnit() * 2.0f - 1.0f;
                const float y = RandomUnit() * 2.0f - 1.0f;
                q = {x, y};
            } while (glm::dot(q, q) > 1.0f);
            position = glm::vec3(q * std::max(0.0f, radius), 0.0f);
            // Further out on the base, further the direction leans out, up to the cone's angle.
            const float tilt = math::Clamp(angle, 0.0f, 90.0f) * math::Deg2Rad * glm::length(q);
            // With angle 25, a point halfway out leans 12.5 degrees; at the centre the tilt is 0
            // and the direction is plain +Z.
            const float around = std::atan2(q.y, q.x);
            direction = {std::cos(around) * std::sin(tilt), std::sin(around) * std::sin(tilt), std::cos(tilt)};
            break;
        }
        case ParticleShape::Box: {
            // Separate statements fix the order of the draws. As constructor arguments they could
            // be evaluated in any order, and one seed would give different boxes on different
            // compilers.
            const float x = RandomUnit() - 0.5f;
            const float y = RandomUnit() - 0.5f;
            const float z = RandomUnit() - 0.5f;
            position = glm::vec3(x, y, z) * boxSize;
            break;
        }
        case ParticleShape::Sphere: {
            glm::vec3 p;
            // Fills the whole ball, not just its surface. Points within 0.001 of the centre are
            // drawn again, as they are too short to give a reliable direction.
            do {
                const float x = RandomUnit() * 2.0f - 1.0f;
                const float y = RandomUnit() * 2.0f - 1.0f;
                const float z = RandomUnit() * 2.0f - 1.0f;
                p = {x, y, z};
            } while (glm::dot(p, p) > 1.0f || glm::dot(p, p) < 1e-6f);
            position = p * std::max(0.0f, radius);
            direction = glm::normalize(p);
            break;
        }
        case ParticleShape::Point:
            break;
    }
    Particle particle;
    // Speed, lifetime and size are drawn in this order after the shape; reordering them changes
    // what a fixed seed produces.
    const float speed = RandomBetween(startSpeed, startSpeedMax);
    // World particles take the object's pose once, at birth, and no longer follow it. Local ones
    // stay untransformed here, and WorldPosition applies the current pose.
    if (simulationSpace == ParticleSimulationSpace::World) {
        position = transform().TransformPoint(position);
        direction = transform().TransformDirection(direction);
    }
    particle.position = position;
    particle.velocity = direction * speed;
    particle.startLifetime = RandomBetween(startLifetime, startLifetimeMax);
    particle.startSize = particle.size = RandomBetween(startSize, startSizeMax);
    particle.rotation = startRotation;
    particle.startColor = particle.color = startColor;
    // Born that long before the step's end: it has already moved on, or even died.
    if (age > 0.0f && !Age(particle, age, gravity)) return;
    particles_.push_back(particle);
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0.0f) return;

    // Existing particles age and move first. Those born below at a rate are spread over the
    // step by their birth times, so a fast simulation (or a long frame) streams rather than
    // puffs; bursts start at the step's end.
    const glm::vec3 gravity = Gravity();
    std::erase_if(particles_, [&](Particle& p) { return !Age(p, dt, gravity); });
    if (isEmitting()) {
        float left = dt;
        if (delayLeft_ > 0.0f) {
            // The delay uses up only its share of the step: with 0.03 s of delay left and a step
            // of 0.1 s, 0.07 s remain for emitting.
            const float used = std::min(delayLeft_, left);
            delayLeft_ -= used;
            left -= used;
        }
        // The lower bound keeps a zero duration from producing passes that use no time, which
        // would never end the loop.
        const float cycle = std::max(duration, 0.05f);
        // Each pass runs to the end of the cycle at most, and one that gets there wraps; a remainder
        // too small to move the cycle time on is dropped, or it would never run out.
        while (left > 0.0f && emitting_) {
            // With a 5 s cycle at 4.9 and 0.3 s left, one pass runs to 5.0 and wraps, and the next
            // runs from 0 to 0.2.
            const float from = cycleTime_;
            const float to = std::min(from + left, cycle);
            if (to <= from && to < cycle - kTimeEpsilon) break;
            const double sinceStart = static_cast<double>(dt - left);  // seconds of the step before this pass
            left -= to - from;
            // With emission off the cycle clock still runs but no debt builds up.
            if (emissionEnabled) {
                const double rate = static_cast<double>(std::clamp(rateOverTime, 0.0f, kMaxRateOverTime));
                // The debt from before this pass is needed to date the births. At rate 10 with 0.5
                // owed, a pass of 0.2 s brings it to 2.5: two particles are due, born 0.05 and
                // 0.15 s in, and 0.5 stays owed.
                const double owed = emitDebt_;
                emitDebt_ += rate * static_cast<double>(to - from);
                // Frame times summed in floats fall a hair short of whole particles; do not lose one to that.
                const int due = static_cast<int>(std::floor(emitDebt_ + 1e-3));
                // The tolerance can round 0.9995 up to a whole particle, which would leave the
                // debt slightly below zero.
                emitDebt_ = std::max(0.0, emitDebt_ - due);
                for (int i = 0; i < due; ++i) {
                    // Particle i fell due when the debt reached i + 1.
                    const double bornAt = rate > 0.0
                                              ? std::clamp((i + 1 - owed) / rate, 0.0, static_cast<double>(to - from))
                                              : static_cast<double>(to - from);
                    // The age runs from birth to the end of the whole step, including any passes
                    // still to come.
                    EmitOne(static_cast<float>(static_cast<double>(dt) - sinceStart - bornAt), gravity);
                }
                for (size_t b = 0; b < bursts.size(); ++b) {
                    const ParticleBurst& burst = bursts[b];
                    int& done = burstCyclesDone_[b];
                    const int cycles = std::clamp(burst.cycles, 1, kMaxBurstCycles);
                    // Catches up on each repeat due by the end of the pass. Three cycles 0.01 s
                    // apart from time 0 give two bursts in a first pass of 0.016 s and the third
                    // in the next. A negative interval counts as 0.
                    while (done < cycles &&
                           burst.time + static_cast<float>(done) * std::max(0.0f, burst.repeatInterval) <=
                               to + kTimeEpsilon) {
                        const int n = std::min(burst.count, Room());
                        for (int i = 0; i < n; ++i) EmitOne(0.0f, gravity);
                        // Counted even when there was no room, so a burst lost to a full system is
                        // not made up later.
                        ++done;
                    }
                }
            }
            cycleTime_ = to;
            if (to >= cycle - kTimeEpsilon) {
                // Clearing the counters lets the bursts fire again in the next cycle. The debt is
                // kept, so the rate runs evenly across the wrap.
                if (looping) {
                    cycleTime_ = 0.0f;
                    std::fill(burstCyclesDone_.begin(), burstCyclesDone_.end(), 0);
                } else {
                    cycleTime_ = cycle;
                    emitting_ = false;
                }
            }
        }
    }

    // A finished one-off effect stops playing once its last particle is gone.
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

}  // namespace spn

namespace spn {

void ParticleBurst::Describe(RecordBuilder<ParticleBurst>& r) {
    r.Field("time", &ParticleBurst::time);
    r.Field("count", &ParticleBurst::count).Limit(0, kMaxBurstCount);
    // A value of 0 is accepted here, but Step treats it as one cycle.
    r.Field("cycles", &ParticleBurst::cycles).Limit(0, kMaxBurstCycles);
    r.Field("repeatInterval", &ParticleBurst::repeatInterval);
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::ParticleSystem, [](spn::TypeBuilder<spn::ParticleSystem>& t) {
    using spn::ParticleSystem;
    t.Field("duration", &ParticleSystem::duration);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("startDelay", &ParticleSystem::startDelay);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startLifetimeMax", &ParticleSystem::startLifetimeMax);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSpeedMax", &ParticleSystem::startSpeedMax);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startSizeMax", &ParticleSystem::startSizeMax);
    t.Field("startRotation", &ParticleSystem::startRotation);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("simulationSpeed", &ParticleSystem::simulationSpeed);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    // Room applies the same cap again, since code can set the field directly.
    t.Field("maxParticles", &ParticleSystem::maxParticles).Limit(0, spn::kMaxParticlesLimit);
    t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    t.Field("fadeOut", &ParticleSystem::fadeOut);
    t.Field("endSizeScale", &ParticleSystem::endSizeScale);
    t.Field("emissionEnabled", &ParticleSystem::emissionEnabled);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime).Limit(0, spn::kMaxRateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("angle", &ParticleSystem::angle);
    t.Field("radius", &ParticleSystem::radius);
    t.Field("boxSize", &ParticleSystem::boxSize);
    t.Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
    // Lambdas let the default arguments apply, which a member pointer would not carry: these
    // operations include the children, and Stop lets live particles finish.
    t.Operation("Play", [](ParticleSystem& p) { p.Play(); });
    t.Operation("Stop", [](ParticleSystem& p) { p.Stop(); });
    t.Operation("Pause", [](ParticleSystem& p) { p.Pause(); });
    t.Operation("Clear", [](ParticleSystem& p) { p.Clear(); });
    t.Operation("Emit", [](ParticleSystem& p, int count) { p.Emit(count); });
})
