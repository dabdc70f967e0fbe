#pragma once
#include <array>

#include "engine/reflect/EnumNames.hpp"

namespace spn::game {

// What a non-player character can be doing; the value goes to its animator's int "ActionID".
enum class Actions { None = 0, Typing = 1, ButtonPush = 2, SitForWelding = 3, Idle1 = 4 };

constexpr auto EnumNames(Actions) {
    return std::to_array<EnumName<Actions>>({{"None", Actions::None},
                                             {"Typing", Actions::Typing},
                                             {"ButtonPush", Actions::ButtonPush},
                                             {"SitForWelding", Actions::SitForWelding},
                                             {"Idle1", Actions::Idle1}});
}

}  // namespace spn::game
