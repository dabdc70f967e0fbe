#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn::game {

// The price and lock of an avatar on the selection screen. Its unlock flag is kept in the
// settings store under the name of the avatar's own object ("Male", "Female"); once bought,
// an avatar stays unlocked.
class Lock_Data final : public Component {
public:
    int Price = 0;
    bool Locked = true;
    std::string In_Game_Name;
    Ref<GameObject> Name_Tag;
    std::string Name;  // the settings key: set at the start from the object's name

    bool WantsUpdates() const override { return false; }
    void Start() override;

    void Unlock_Checker();
};

}  // namespace spn::game
