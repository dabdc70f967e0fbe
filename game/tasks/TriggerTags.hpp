#pragma once
#include <string>
#include <vector>

namespace spn {
class Collider;
}

namespace spn::game {

// The tag list a trigger zone starts with: it answers the player.
std::vector<std::string> DefaultTriggerTags();

// How many entries of `tags` the object carrying `other` is tagged with. A zone acts once
// per matching entry, so a tag listed twice counts twice.
int MatchingTags(const std::vector<std::string>& tags, const Collider& other);

}  // namespace spn::game
