/*
 * Puts one character of a list in play and hands the view to the camera that suits it. CanSwitch
 * checks the index, hides every entry, then shows the chosen one and raises the priority of either
 * vm or cm. Deactivate hides controls but leaves the characters themselves as they are.
 */
#include "game/characters/SwitchPlayer.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/vcam/FreeLookCamera.hpp"
#include "packages/vcam/VirtualCamera.hpp"

namespace spn::game {

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

Transform* TransformOf(const Ref<GameObject>& object) { return object ? &object->transform() : nullptr; }

}  // namespace

void Swich::Describe(RecordBuilder<Swich>& r) {
    r.Field("player", &Swich::player);
    r.Field("canDrive", &Swich::canDrive);
    r.Field("lookAtPoint", &Swich::lookAtPoint);
    r.Field("controls", &Swich::controls);
}

void SwitchPlayer::CanSwitch(int index) {
    if (index < 0 || index >= static_cast<int>(switchPlayer.size())) {
        // Switching everybody off first would leave the scene without a player.
        Log("SwitchPlayer on \"" + gameObject().name + "\": no character " + std::to_string(index) + " among " +
            std::to_string(switchPlayer.size()));
        return;
    }
    // The chosen entry is switched off here too. Its controls come back on last, so an object
    // listed under several characters ends up shown if the chosen one has it.
    for (const Swich& entry : switchPlayer) {
        for (const Ref<GameObject>& control : entry.controls) SetActive(control, false);
        SetActive(entry.player, false);
    }
    const Swich& chosen = switchPlayer[static_cast<size_t>(index)];
    SetActive(chosen.player, true);
    if (chosen.canDrive) {
        // Priorities climb with each change of camera: from 10 and 10, driving sets vm to 11, then
        // walking sets cm to 12.
        if (vm && cm) vm->Priority = cm->Priority + 1;
        if (vm) {
            // Only the driving branch retargets a camera. An entry without a lookAtPoint passes
            // null.
            vm->Follow = TransformOf(chosen.player);
            vm->LookAt = TransformOf(chosen.lookAtPoint);
        }
    } else if (cm && vm) {
        cm->Priority = vm->Priority + 1;
    }
    for (const Ref<GameObject>& control : chosen.controls) SetActive(control, true);
    Log("Index is " + std::to_string(index));
}

void SwitchPlayer::Deactivate() {
    for (const Swich& entry : switchPlayer)
        for (const Ref<GameObject>& control : entry.controls) {
            SetActive(control, false);
            if (vm) vm->Priority = 10;
        }
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::SwitchPlayer, [](spn::TypeBuilder<spn::game::SwitchPlayer>& t) {
    using spn::game::SwitchPlayer;
    t.Field("cm", &SwitchPlayer::cm);
    t.Field("vm", &SwitchPlayer::vm);
    t.Field("switchPlayer", &SwitchPlayer::switchPlayer);
    t.Operation("CanSwitch", &SwitchPlayer::CanSwitch);
    t.Operation("Deactivate", &SwitchPlayer::Deactivate);
})
