#pragma once
#include <array>

#include "engine/reflect/EnumNames.hpp"

namespace spn::game {

// The cutscenes of the gameplay scene; each value is an index into TimelineManager::Custscens.
enum class Cutscene { Level1_Start_Man_Dialogue = 0, Level1_Start_Customer_Entry = 1 };

constexpr auto EnumNames(Cutscene) {
    return std::to_array<EnumName<Cutscene>>({{"Level1_Start_Man_Dialogue", Cutscene::Level1_Start_Man_Dialogue},
                                              {"Level1_Start_Customer_Entry", Cutscene::Level1_Start_Customer_Entry}});
}

}  // namespace spn::game
