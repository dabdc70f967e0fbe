#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn::game {

// The language list: the children of `languages` are the language buttons in the order of
// their indices, each with its label as its first child. The chosen one (under
// "Language_Index") is marked green, the others white; choosing one switches the game's texts.
class Language_Manager final : public Component {
public:
    Ref<GameObject> languages;

    bool WantsUpdates() const override { return false; }
    void OnEnable() override;

    void Selected(int index);
    void uncheck();
    void check();
};

}  // namespace spn::game
