/*
 * Picks a goal pose and an effect speed from one flag on each fixed step, then moves the object a
 * share of the way to that pose. ChangeTarget only sets the flag; the next FixedUpdate acts on it.
 */
#include "game/tasks/Rotator.hpp"

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

void Rotator::FixedUpdate() {
    target = pointer ? end : start;
    targetEmission = pointer ? maxEmission : minEmission;
    if (Transform* goal = target.Get()) {
        // A share of the remaining way, not a distance: speed 0.5 with a 0.02 s step covers 1 % of
        // what is left, so the glide slows as it nears the pose.
        const float t = speed * world().time.deltaTime;
        transform().SetPositionAndRotation(math::Lerp(transform().Position(), goal->Position(), t),
                                           math::Slerp(transform().Rotation(), goal->Rotation(), t));
    }
    if (ParticleSystem* effect = ps.Get()) {
        // The effect changes speed at once, while the pose eases over.
        effect->simulationSpeed = targetEmission;
        effect->Play();  // already playing: nothing changes
    }
}

void Rotator::ChangeTarget(bool m_pointer) { pointer = m_pointer; }

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Rotator, [](spn::TypeBuilder<spn::game::Rotator>& t) {
    using spn::game::Rotator;
    t.Field("start", &Rotator::start);
    t.Field("end", &Rotator::end);
    t.Field("maxEmission", &Rotator::maxEmission);
    t.Field("minEmission", &Rotator::minEmission);
    t.Field("targetEmission", &Rotator::targetEmission);
    t.Field("ps", &Rotator::ps);
    t.Field("target", &Rotator::target);
    t.Field("speed", &Rotator::speed);
    t.Field("pointer", &Rotator::pointer);
    t.Operation("ChangeTarget", &Rotator::ChangeTarget);
});
