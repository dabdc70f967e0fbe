#pragma once
#include <string_view>
#include <vector>

#include "packages/tween/Tween.hpp"

namespace spn {

class GameObject;

// The scene's tweens as the game's code reaches them: by id on one object (the object itself,
// not its children), or all of an object's tweens at once. Each returns how many tweens it
// touched; none found is a scene mistake, so it is logged and nothing happens.
class Tweens {
public:
    Tweens() = delete;

    using Operation = void (Tween::*)();

    // The tweens on `object` with this id, in the order they were added.
    static std::vector<Tween*> WithId(const GameObject& object, std::string_view id);
    static Tween* Find(const GameObject& object, std::string_view id);

    // `op` (&Tween::DORestart, &Tween::DOPause...) on every tween of `object` with this id.
    static int ById(GameObject& object, std::string_view id, Operation op);
    // `op` on every tween of `object`.
    static int All(GameObject& object, Operation op);

    static int RestartById(GameObject& object, std::string_view id) { return ById(object, id, &Tween::DORestart); }
    static int PlayBackwardsById(GameObject& object, std::string_view id) {
        return ById(object, id, &Tween::DOPlayBackwards);
    }
    static int PlayForwardById(GameObject& object, std::string_view id) {
        return ById(object, id, &Tween::DOPlayForward);
    }
    static int RestartAll(GameObject& object) { return All(object, &Tween::DORestart); }
    static int PlayBackwardsAll(GameObject& object) { return All(object, &Tween::DOPlayBackwards); }
    // The start delay of every tween of `object` (of those with the id).
    static int SetDelay(GameObject& object, float seconds);
    static int SetDelayById(GameObject& object, std::string_view id, float seconds);
};

}  // namespace spn
