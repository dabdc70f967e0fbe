/*
 * Compares tags with the object that carries the collider and counts list entries, so {"Player",
 * "Player"} gives 2 for a player and an empty list gives 0.
 */
#include "game/tasks/TriggerTags.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"

namespace spn::game {

std::vector<std::string> DefaultTriggerTags() { return {"Player"}; }

int MatchingTags(const std::vector<std::string>& tags, const Collider& other) {
    const GameObject& carrier = other.gameObject();
    return static_cast<int>(
        std::count_if(tags.begin(), tags.end(), [&](const std::string& tag) { return carrier.CompareTag(tag); }));
}

}  // namespace spn::game
