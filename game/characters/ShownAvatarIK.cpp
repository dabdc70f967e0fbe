/*
 * Finds the full-body IK of the avatar picked by the saved index.
 */
#include "game/characters/ShownAvatarIK.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/SettingsKeys.hpp"
#include "packages/ik/FullBodyIK.hpp"

namespace spn::game {

FullBodyIK* ShownAvatarIK(const GameObject* player) {
    if (!player) return nullptr;
    // The index selects the child directly, so the order of the avatars under the player root must
    // match the saved numbers.
    const Transform* avatar = player->transform().GetChild(player->world().prefs().GetInt(keys::kActiveAvatar));
    return avatar ? avatar->gameObject().GetComponent<FullBodyIK>() : nullptr;
}

}  // namespace spn::game
