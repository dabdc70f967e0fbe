/*
 * Mixes two camera views part by part: position and lens linearly, rotation by slerp, all with the
 * same t.
 */
#include "packages/vcam/CameraState.hpp"

#include "engine/math/Rotations.hpp"
#include "engine/math/Vectors.hpp"

namespace spn {

CameraState MixStates(const CameraState& a, const CameraState& b, float t) {
    return {math::Lerp(a.position, b.position, t), math::Slerp(a.rotation, b.rotation, t),
            LensSettings::Lerp(a.lens, b.lens, t)};
}

}  // namespace spn
