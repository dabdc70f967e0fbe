#pragma once
#include <array>
#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/reflect/EnumNames.hpp"

namespace spn {

class GameObject;

// What a tween animates on its own object.
enum class TweenType {
    Move,         // world position
    LocalMove,    // position relative to the parent
    AnchorPos,    // a RectTransform's anchoredPosition
    Scale,        // local scale
    Rotate,       // world rotation, as Euler degrees
    LocalRotate,  // local rotation, as Euler degrees
    PunchScale,   // local scale shaken around its start by `to` and settling back
    Fade,         // alpha of a CanvasGroup, else of an Image or Text, else of a renderer's colour
    Color,        // colour of an Image or Text, else of a renderer's material
};
constexpr auto EnumNames(TweenType) {
    return std::to_array<EnumName<TweenType>>({
        {"Move", TweenType::Move},
        {"LocalMove", TweenType::LocalMove},
        {"AnchorPos", TweenType::AnchorPos},
        {"Scale", TweenType::Scale},
        {"Rotate", TweenType::Rotate},
        {"LocalRotate", TweenType::LocalRotate},
        {"PunchScale", TweenType::PunchScale},
        {"Fade", TweenType::Fade},
        {"Color", TweenType::Color},
    });
}

// The animated property, widened to four numbers (a vector in xyz, an alpha in x, a colour in
// rgba); empty when the object has nothing this type can animate.
std::optional<glm::vec4> ReadTweenProperty(const GameObject& object, TweenType type);
// False, changing nothing, when the object has nothing this type can animate.
bool WriteTweenProperty(GameObject& object, TweenType type, const glm::vec4& value);
// What an object needs for this type, for messages.
std::string_view TweenTypeNeeds(TweenType type);

}  // namespace spn
