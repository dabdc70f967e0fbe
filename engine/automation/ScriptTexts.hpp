#pragma once
#include <optional>
#include <string>

namespace spn {

class GameObject;

struct TextResult {
    std::optional<std::string> text;
    std::string whyNot;  // when there is no text: the reason, for the script's failure
};

// The text a UI element on this object shows.
TextResult ShownText(const GameObject& object);

}  // namespace spn
