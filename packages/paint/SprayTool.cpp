/*
 * Turns time spent spraying into paint on the meshes in front of the nozzle. On and Off switch the
 * flag together with the particles and sound, and Update passes the frame's time to Spray while
 * the flag is set. Spray makes an opacity of that time, casts its rays and hands each usable hit
 * to the PaintableMesh it met. It does not look at the flag, so it can also be called directly.
 */
#include "packages/paint/SprayTool.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/paint/PaintableMesh.hpp"

namespace spn {
namespace {

// Successive rays a golden angle apart spread evenly over a disc at any count.
constexpr float kGoldenAngle = 2.39996323f;
// Caps the raycasts of one Spray call, whatever raysPerFrame says.
constexpr int kMostRays = 256;

}  // namespace

void SprayTool::On() {
    spraying = true;
    if (ParticleSystem* effect = particles.Get()) effect->Play();
    // Sound that is already playing is left alone, so calling On again does not start it over.
    if (AudioSource* hiss = sound.Get(); hiss && !hiss->isPlaying()) hiss->Play();
}

void SprayTool::Off() {
    spraying = false;
    if (ParticleSystem* effect = particles.Get()) effect->Stop();
    if (AudioSource* hiss = sound.Get()) hiss->Stop();
}

void SprayTool::Update() {
    if (spraying) Spray(world().time.deltaTime);
}

int64_t SprayTool::Spray(float seconds) {
    // At a rate of 4 and a frame of 0.02 s each hit paints at opacity 0.08. Spots that overlap
    // within a frame each add their own coat.
    const float opacity = std::min(paintRate * seconds, 1.0f);
    const int rays = std::min(raysPerFrame, kMostRays);
    // Also stops on a NaN opacity. It comes before turn_ advances, so a frame that paints nothing
    // does not turn the pattern.
    if (!(opacity > 0.0f) || rays <= 0) return 0;

    const Transform& from = nozzle ? *nozzle.Get() : transform();
    const glm::vec3 origin = from.Position();
    const glm::vec3 forward = from.Forward();
    const glm::vec3 right = from.Right();
    const glm::vec3 up = from.Up();
    // Offset at the rim for a forward distance of 1: 15 degrees gives tan(7.5) = 0.13. The clamp
    // keeps the half angle at 85 degrees or less, since the tangent runs away towards 90.
    const float spread = std::tan(glm::radians(std::clamp(coneAngle, 0.0f, 170.0f) * 0.5f));
    // The remainder keeps the angle small enough for a float to hold it precisely however long the
    // spray lasts.
    const float spin = static_cast<float>(turn_++ % 4096u) * kGoldenAngle;
    PhysicsWorld& physics = world().Get<PhysicsWorld>();

    int64_t changed = 0;
    // With 8 rays, ray 1 goes sqrt(1/7) = 0.38 of the way to the rim and ray 7 all the way. The
    // square root gives each ray an equal share of the disc's area; without it they would crowd
    // the middle.
    for (int i = 0; i < rays; ++i) {
        // Ray 0 runs down the axis, the others reach out to the cone's rim.
        const float reach = rays == 1 ? 0.0f : std::sqrt(static_cast<float>(i) / static_cast<float>(rays - 1));
        const float angle = static_cast<float>(i) * kGoldenAngle + spin;
        const glm::vec3 direction = forward + (right * std::cos(angle) + up * std::sin(angle)) * (reach * spread);
        RaycastHit hit;
        if (!physics.Raycast(origin, direction, hit, range, layerMask)) continue;
        auto* paintable = hit.collider->gameObject().GetComponent<PaintableMesh>();
        // The ray ends here, so a surface that takes no paint shields whatever is behind it.
        if (!paintable || !paintable->enabled()) continue;
        glm::vec2 uv;
        if (!paintable->TextureCoordOf(hit, uv)) {
            // Warned once per tool, as the same miss would otherwise log for every ray of every
            // frame.
            if (!warnedNoUv_)
                LogWarning("SprayTool on " + name() + ": " + paintable->name() +
                           " needs a (non-convex) MeshCollider whose mesh has uv to be painted");
            warnedNoUv_ = true;
            continue;
        }
        changed += paintable->PaintAt(uv, brushSize, color, opacity);
    }
    return changed;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::SprayTool, [](spn::TypeBuilder<spn::SprayTool>& t) {
    using spn::SprayTool;
    t.Field("color", &SprayTool::color);
    t.Field("coneAngle", &SprayTool::coneAngle);
    t.Field("range", &SprayTool::range);
    t.Field("brushSize", &SprayTool::brushSize);
    t.Field("paintRate", &SprayTool::paintRate);
    t.Field("raysPerFrame", &SprayTool::raysPerFrame);
    t.Field("layerMask", &SprayTool::layerMask);
    t.Field("nozzle", &SprayTool::nozzle);
    t.Field("particles", &SprayTool::particles);
    t.Field("sound", &SprayTool::sound);
    t.Field("spraying", &SprayTool::spraying);
    t.Operation("On", &SprayTool::On);
    t.Operation("Off", &SprayTool::Off);
})
