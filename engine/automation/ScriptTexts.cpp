#include "engine/automation/ScriptTexts.hpp"

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"

namespace spn {

TextResult ShownText(const GameObject& object) {
    if (const Text* own = object.GetComponent<Text>()) return {own->text, {}};
    // A button's label usually sits on a child: take it when there is just the one.
    const std::vector<Text*> below = object.GetComponentsInChildren<Text>(false);
    if (below.size() == 1) return {below.front()->text, {}};
    if (below.empty()) return {std::nullopt, "it has no UI Text component"};
    return {std::nullopt,
            fmt::format("it has no Text of its own and {} below it; name the one to check", below.size())};
}

}  // namespace spn
