#pragma once
#include "engine/assets/Asset.hpp"
#include "engine/reflect/Record.hpp"

namespace spn::game {

// The tuning of a close-up rig (CameraHandler), one tuning file per view, shared by every rig
// and preset that names it. Angles are degrees; offsets are local units of the rig's parts.
struct CameraValues : Asset {
    float turnSmoothing = 0.1f;  // seconds; the turn input is smoothed only above 0.1
    float normalFov = 0.0f;      // not read
    float moveSpeed = 8.0f;      // follow rate of the root and rate of the pivot's height change
    float aimSpeed = 25.0f;      // not read
    float speed_x = 8.0f;        // degrees of heading per unit of horizontal turn input
    float speed_y = 8.0f;        // degrees of tilt per unit of vertical turn input
    float minAngle = -35.0f;     // lowest tilt
    float maxAngle = 35.0f;      // highest tilt
    float normalX = 0.0f;        // sideways offset of the pivot
    float normalY = 0.0f;        // height of the pivot
    float crouchingY = 0.0f;     // not read
    float normalZ = 0.0f;        // local z of the camera under the pivot
    float aimX = 0.0f;           // not read
    float aimZ = 0.0f;           // not read

    static void Describe(RecordBuilder<CameraValues>& r);
};

}  // namespace spn::game
