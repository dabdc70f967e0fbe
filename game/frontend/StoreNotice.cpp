/*
 * Compares the two flags of the settings store with what this run has already told, and opens the
 * panel only when one of them is news. The record is kept by the world, not by the component, so a
 * later StoreNotice finds what an earlier one showed.
 */
#include "game/frontend/StoreNotice.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/store/SettingsStore.hpp"

namespace spn::game {

namespace {

// What this run has told the player already: the menu can open more than once a run.
struct StoreNoticeTold {
    bool notSaved = false;
    bool recovered = false;
};

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void StoreNotice::Start() {
    const SettingsStore& store = world().prefs();
    StoreNoticeTold& told = world().Get<StoreNoticeTold>();
    const bool notSaved = !store.Saved() && !told.notSaved;
    const bool recovered = store.Recovered() && !told.recovered;
    if (!notSaved && !recovered) return;
    // The "or" keeps an earlier true: when only the recovery is news, notSaved must not fall back
    // to false.
    told.notSaved = told.notSaved || notSaved;
    told.recovered = told.recovered || recovered;
    Show(NotSaved, notSaved);
    Show(Recovered, recovered);
    Show(Panel, true);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::StoreNotice, [](spn::TypeBuilder<spn::game::StoreNotice>& t) {
    t.Field("Panel", &spn::game::StoreNotice::Panel);
    t.Field("NotSaved", &spn::game::StoreNotice::NotSaved);
    t.Field("Recovered", &spn::game::StoreNotice::Recovered);
})
