/*
 * Moves its own object between the screen positions of two world points, driven by the game clock
 * rather than by a stored progress value. Each update projects both points afresh, so the path
 * follows a moving camera or moving targets. The targets can be swapped at any time through the
 * assign methods, and the sweep carries on at the phase the clock gives.
 */
#include "game/camera/Follow_Target1.hpp"

#include "engine/core/World.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Camera.hpp"

namespace spn::game {

namespace {
constexpr float kSecondsPerSweepAtSpeedOne = 10.0f;
}

// Replaces any camera that was set on the field beforehand.
void Follow_Target1::Start() { Main_Cam = Camera::Main(world()); }

void Follow_Target1::Update() {
    // With anything missing, the element stays where it last stood.
    if (!multipleTarget || !Main_Cam || !target_1 || !target_2) return;
    // At Lerp_Speed 2 and 7.5 s, the value is 7.5 / 10 * 2 = 1.5, which PingPong folds back to
    // 0.5: halfway on the return. At speed 0 it rests on the first target.
    p = math::PingPong(world().time.TimeF() / kSecondsPerSweepAtSpeedOne * Lerp_Speed, 1.0f);
    // The offset is added before projecting, so it is in world units, not pixels.
    pos1 = Main_Cam->WorldToScreenPoint(target_1->Position() + offset_t1);
    pos2 = Main_Cam->WorldToScreenPoint(target_2->Position() + offset_t2);
    transform().SetPosition(math::Lerp(pos1, pos2, p));
}

void Follow_Target1::AssignTarget(Transform* target) { Target = target; }
void Follow_Target1::AssignTarget_1(Transform* target) { target_1 = target; }
void Follow_Target1::AssignTarget_2(Transform* target) { target_2 = target; }

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Follow_Target1, [](spn::TypeBuilder<spn::game::Follow_Target1>& t) {
    using spn::game::Follow_Target1;
    t.Field("Main_Cam", &Follow_Target1::Main_Cam);
    t.Field("Lerp_Speed", &Follow_Target1::Lerp_Speed);
    t.Field("target_1", &Follow_Target1::target_1);
    t.Field("target_2", &Follow_Target1::target_2);
    t.Field("offset_t1", &Follow_Target1::offset_t1);
    t.Field("offset_t2", &Follow_Target1::offset_t2);
    t.Field("Target", &Follow_Target1::Target);
    t.Field("multipleTarget", &Follow_Target1::multipleTarget);
    t.Field("pos1", &Follow_Target1::pos1);
    t.Field("pos2", &Follow_Target1::pos2);
    t.Field("p", &Follow_Target1::p);
    t.Operation("AssignTarget", &Follow_Target1::AssignTarget);
    t.Operation("AssignTarget_1", &Follow_Target1::AssignTarget_1);
    t.Operation("AssignTarget_2", &Follow_Target1::AssignTarget_2);
})
