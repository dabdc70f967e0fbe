/*
 * Sets the weight of a look-at IK from the angle between the character's forward direction and the
 * camera. Handler runs once per tick: it decides whether the camera is outside the front cone,
 * then moves the stored weight towards 1 or 0 and passes it on.
 */
#include "game/characters/LookAtIKHandler.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Camera.hpp"
#include "packages/ik/LookAtIK.hpp"

namespace spn::game {

namespace {
// The angle comes out of an arc cosine: a camera placed exactly on the edge may read a hair
// inside it.
constexpr float kEdgeTolerance = 1e-3f;
}  // namespace

void LookAtIKHandler::Start() { LIK = gameObject().GetComponent<LookAtIK>(); }

void LookAtIKHandler::Handler() {
    // Without a camera the weight stays as it was last set.
    if (!camera) return;
    const glm::vec3 toCamera = camera->transform().Position() - transform().Position();
    const float angle = math::Angle(transform().Forward(), toCamera);
    // viewAngle is the whole cone, so 150 allows 75 degrees to either side: a camera at 90 degrees
    // turns the look on, one at 30 turns it off.
    look = angle >= viewAngle / 2.0f - kEdgeTolerance;
    // A rate of 2 per second is 0.04 in a 0.02 s frame; a change of side midway reverses from the
    // current weight without a jump.
    w = math::MoveTowards(w, BoolToFloat(look, 1.0f, 0.0f), 2.0f * world().time.deltaTime);
    if (LookAtIK* ik = LIK.Get()) ik->SetLookAtWeight(w);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::LookAtIKHandler, [](spn::TypeBuilder<spn::game::LookAtIKHandler>& t) {
    using spn::game::LookAtIKHandler;
    t.Field("camera", &LookAtIKHandler::camera);
    t.Field("viewAngle", &LookAtIKHandler::viewAngle);
    t.Field("LIK", &LookAtIKHandler::LIK);
    t.Field("look", &LookAtIKHandler::look);
    t.Field("w", &LookAtIKHandler::w);
    t.Operation("Handler", &LookAtIKHandler::Handler);
})
