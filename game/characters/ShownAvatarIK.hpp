#pragma once

namespace spn {
class FullBodyIK;
class GameObject;
}  // namespace spn

namespace spn::game {

// The full-body IK of the avatar the player has chosen: on the child of the player root at the
// saved avatar index. Null when there is none. Callers ask every time, since the player may
// switch avatars at any moment.
FullBodyIK* ShownAvatarIK(const GameObject* player);

}  // namespace spn::game
