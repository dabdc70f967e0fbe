/*
 * Raises the weight of the right hand's IK a step at a time, and lowers it by a delayed step.
 * IkTarget finds the avatar's IK and stores it in Body, which LowerHand later reads, so lowering
 * acts on the avatar last used for raising.
 */
#include "game/characters/IkHandler.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/routine/RoutineWaits.hpp"
#include "game/characters/ShownAvatarIK.hpp"
#include "packages/ik/FullBodyIK.hpp"

namespace spn::game {

void IkHandler::IkTarget() {
    Body = ShownAvatarIK(Player.Get());
    FullBodyIK* body = Body.Get();
    if (!body) return;
    IKEffector& hand = body->rightHandEffector;
    hand.target = Handtarget;
    // At speed 0.5 and a 0.02 s frame each call covers 1% of the way left to full weight, so the
    // pull slows as it nears 1.
    hand.positionWeight = math::Lerp(hand.positionWeight, 1.0f, speed * world().time.deltaTime);
}

void IkHandler::ToggleIkTarget() { StartRoutine(LowerHand()); }

Routine IkHandler::LowerHand() {
    co_await WaitForSeconds(0.5f);
    // Read after the wait, so a change of Body during that half second is respected.
    if (FullBodyIK* body = Body.Get()) {
        IKEffector& hand = body->rightHandEffector;
        hand.positionWeight = math::Lerp(hand.positionWeight, 0.0f, speed * world().time.deltaTime);
    }
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::IkHandler, [](spn::TypeBuilder<spn::game::IkHandler>& t) {
    using spn::game::IkHandler;
    t.Field("Handtarget", &IkHandler::Handtarget);
    t.Field("Player", &IkHandler::Player);
    t.Field("Body", &IkHandler::Body);
    t.Field("speed", &IkHandler::speed);
    t.Operation("IkTarget", &IkHandler::IkTarget);
    t.Operation("ToggleIkTarget", &IkHandler::ToggleIkTarget);
})
