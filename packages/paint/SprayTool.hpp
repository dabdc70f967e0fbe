#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/LayerMask.hpp"

namespace spn {

class AudioSource;
class ParticleSystem;
class Transform;

// A spray gun. While on, every frame it casts `raysPerFrame` rays from its nozzle within a
// cone of `coneAngle` degrees round the nozzle's forward axis, up to `range`; wherever a ray
// first meets the mesh collider of a PaintableMesh it paints a spot `brushSize` texels across
// at the texture coordinate of the hit. A sprayed spot gains `paintRate` of opacity per second
// of game time (the rate times the frame time per frame, at most fully covered), so a paused
// game paints nothing. The rays turn a little every frame, so a held spray fills its cone.
class SprayTool final : public Component {
public:
    glm::vec4 color{1.0f, 0.0f, 0.0f, 1.0f};
    float coneAngle = 15.0f;    // degrees across the whole cone
    float range = 2.0f;         // world units
    float brushSize = 16.0f;    // texels across the spot one ray paints
    float paintRate = 4.0f;     // opacity per second
    int raysPerFrame = 8;
    LayerMask layerMask;        // what the rays can meet (and be stopped by)
    Ref<Transform> nozzle;      // unset: this object
    Ref<ParticleSystem> particles;  // played while spraying, when set
    Ref<AudioSource> sound;         // the hiss, played while spraying, when set
    bool spraying = false;

    void On();
    void Off();
    bool isSpraying() const { return spraying; }

    void Update() override;
    // One frame's spraying over `seconds`; returns the texels it changed. Update calls it while on.
    int64_t Spray(float seconds);

private:
    bool warnedNoUv_ = false;
    uint32_t turn_ = 0;  // frames sprayed, which turn the ray pattern
};

}  // namespace spn
