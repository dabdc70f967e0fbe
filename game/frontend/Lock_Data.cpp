/*
 * Takes the object's name as the settings key and then looks up the unlock flag under it; in Start
 * the name must come first, since Unlock_Checker reads Name.
 */
#include "game/frontend/Lock_Data.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/store/SettingsStore.hpp"

namespace spn::game {

void Lock_Data::Start() {
    Name = gameObject().name;
    Unlock_Checker();
}

void Lock_Data::Unlock_Checker() {
    // This only ever opens the lock. Any value but 1 leaves Locked as it was, so an avatar set up
    // as unlocked needs no stored flag.
    if (world().prefs().GetInt(Name) == 1) Locked = false;
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Lock_Data, [](spn::TypeBuilder<spn::game::Lock_Data>& t) {
    using spn::game::Lock_Data;
    t.Field("Price", &Lock_Data::Price);
    t.Field("Locked", &Lock_Data::Locked);
    t.Field("In_Game_Name", &Lock_Data::In_Game_Name);
    t.Field("Name_Tag", &Lock_Data::Name_Tag);
    t.Field("Name", &Lock_Data::Name);
    t.Operation("Unlock_Checker", &Lock_Data::Unlock_Checker);
})
