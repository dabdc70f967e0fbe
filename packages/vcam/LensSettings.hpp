#pragma once
#include "engine/reflect/Record.hpp"

namespace spn {

// What a virtual camera asks of the rendering camera's lens.
struct LensSettings {
    float FieldOfView = 60.0f;  // vertical, degrees
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;

    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
    static void Describe(RecordBuilder<LensSettings>& r);
};

}  // namespace spn
