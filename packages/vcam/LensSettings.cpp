/*
 * Blends lenses field by field and registers their fields by name for reading and writing. Field
 * of view is mixed in degrees: halfway from 60 to 40 is 50.
 */
#include "packages/vcam/LensSettings.hpp"

#include "engine/math/Mathf.hpp"

namespace spn {

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    return {math::Lerp(a.FieldOfView, b.FieldOfView, t), math::Lerp(a.NearClipPlane, b.NearClipPlane, t),
            math::Lerp(a.FarClipPlane, b.FarClipPlane, t)};
}

void LensSettings::Describe(RecordBuilder<LensSettings>& r) {
    r.Field("FieldOfView", &LensSettings::FieldOfView);
    r.Field("NearClipPlane", &LensSettings::NearClipPlane);
    r.Field("FarClipPlane", &LensSettings::FarClipPlane);
}

}  // namespace spn
