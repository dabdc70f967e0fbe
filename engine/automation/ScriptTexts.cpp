#include "engine/automation/ScriptTexts.hpp"

#include "engine/core/GameObject.hpp"

namespace spn {

TextResult ShownText(const GameObject& object) {
    (void)object;
    return {std::nullopt, "it has no UI Text component"};
}

}  // namespace spn
