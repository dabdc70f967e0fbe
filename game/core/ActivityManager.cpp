/*
 * Keeps the saved level number and the shown level in step. Init collects the level objects and
 * shows the saved one; Next and NexActivityUnlock only write settings, so a new number takes
 * effect when NextActivity runs again.
 */
#include "game/core/ActivityManager.hpp"

#include "engine/log/Log.hpp"
#include "engine/math/Random.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/Activity.hpp"
#include "game/core/SettingsKeys.hpp"

namespace spn::game {

void ActivityManager::Init() {
    GetActivites();
    NextActivity();
}

void ActivityManager::GetActivites() {
    // Cleared first, so a repeated call adds no duplicates. The saved number indexes the children
    // in their order under the container.
    Activity.clear();
    if (!Activities) return;
    for (Transform* child : Activities->transform().Children()) Activity.emplace_back(&child->gameObject());
}

int ActivityManager::ShownIndex() const {
    const int saved = world().prefs().GetInt(keys::kActivity);
    if (saved >= 0 && saved < static_cast<int>(Activity.size())) return saved;
    // A saved level the scene has no activity for would leave a level that never starts.
    Log("no activity " + std::to_string(saved) + " in the scene; showing activity 0");
    return 0;
}

void ActivityManager::NextActivity() {
    // The level about to be shown is hidden as well, so replaying it also goes from hidden to
    // shown, which is what starts an Activity.
    for (auto& activity : Activity)
        if (activity) activity->SetActive(false);
    if (Activity.empty()) return;
    const int shown = ShownIndex();
    GameObject* chosen = Activity[shown].Get();
    if (!chosen) return;
    chosen->SetActive(true);
    // The member named Activity hides the class here, hence the qualified name.
    currentActivity = chosen->GetComponent<game::Activity>();
}

void ActivityManager::Next() {
    SettingsStore& prefs = world().prefs();
    const int a = prefs.GetInt(keys::kActivity);
    // A saved 4 becomes 5; from 5 on, a random level from 0 to 3 is stored.
    prefs.SetInt(keys::kActivity, a <= 4 ? a + 1 : math::Random::Range(0, 4));
}

void ActivityManager::NexActivityUnlock() {
    SettingsStore& prefs = world().prefs();
    const int a = prefs.GetInt(keys::kActivity);
    // Past the scene's last level, a random one of the first four. The bound is the container's
    // (read here, since Init may not have run), so that play opens every level, the last included.
    const int levels = Activities ? static_cast<int>(Activities->transform().Children().size()) : 0;
    if (a >= levels - 1) {
        prefs.SetInt(keys::kActivity, math::Random::Range(0, 4));
        return;
    }
    const int unlocked = prefs.GetInt(keys::kUnlockedLevels);
    // Only finishing the newest unlocked level unlocks another: with level 2 saved, an unlocked
    // value of 2 becomes 3, while 4 stays.
    if (unlocked != a) return;
    Log("Unlocked");
    prefs.SetInt(keys::kUnlockedLevels, unlocked + 1);
}

void ActivityManager::NexActivityUnlock(int i) { world().prefs().SetInt(keys::kActivity, i); }

void ActivityManager::CurrentActivityComplete() {
    if (currentActivity) currentActivity->ActivityComplete();
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::ActivityManager, [](spn::TypeBuilder<spn::game::ActivityManager>& t) {
    using spn::game::ActivityManager;
    ActivityManager::RegisterContract(t);
    t.Field("Activities", &ActivityManager::Activities);
    t.Operation("GetActivites", &ActivityManager::GetActivites);
    t.Operation("NextActivity", &ActivityManager::NextActivity);
    t.Operation("Next", &ActivityManager::Next);
    t.Operation("NexActivityUnlock", [](ActivityManager& m) { m.NexActivityUnlock(); });
    t.Operation("NexActivityUnlock", [](ActivityManager& m, int i) { m.NexActivityUnlock(i); });
    t.Operation("CurrentActivityComplete", &ActivityManager::CurrentActivityComplete);
})
