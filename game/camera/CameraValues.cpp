/*
 * Binds each tuning value to a field name for the record builder and registers the type as a data
 * asset.
 */
#include "game/camera/CameraValues.hpp"

#include "engine/assets/DataAsset.hpp"

namespace spn::game {

// The quoted name is separate from the member it is bound to, so renaming a member in code leaves
// the field name as it was.
void CameraValues::Describe(RecordBuilder<CameraValues>& r) {
    r.Field("turnSmoothing", &CameraValues::turnSmoothing);
    r.Field("normalFov", &CameraValues::normalFov);
    r.Field("moveSpeed", &CameraValues::moveSpeed);
    r.Field("aimSpeed", &CameraValues::aimSpeed);
    r.Field("speed_x", &CameraValues::speed_x);
    r.Field("speed_y", &CameraValues::speed_y);
    r.Field("minAngle", &CameraValues::minAngle);
    r.Field("maxAngle", &CameraValues::maxAngle);
    r.Field("normalX", &CameraValues::normalX);
    r.Field("normalY", &CameraValues::normalY);
    r.Field("crouchingY", &CameraValues::crouchingY);
    r.Field("normalZ", &CameraValues::normalZ);
    r.Field("aimX", &CameraValues::aimX);
    r.Field("aimZ", &CameraValues::aimZ);
}

}  // namespace spn::game

SPN_REGISTER_DATA_ASSET(spn::game::CameraValues)
