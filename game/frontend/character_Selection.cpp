/*
 * Works from three pieces of state: the chosen index and the cash in the settings, and the Locked
 * flag on each avatar's Lock_Data. A press in Update becomes a ray, the name of the object it hits
 * becomes index 0 or 1, and that index is stored and handed to Unlock_Checker, which offers Select
 * or Buy. Purchase reads the index back from the settings and, once paid, runs Unlock_Checker
 * again to swap the buttons. Both ways out go through LoadNewScene, whose routine waits before it
 * loads.
 */
#include "game/frontend/character_Selection.hpp"

#include <memory>

#include "engine/animation/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/pointer/RaycastLayers.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/routine/RoutineWaits.hpp"
#include "engine/scene/AsyncSceneLoad.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AddsCalling.hpp"
#include "game/core/SettingsKeys.hpp"
#include "game/frontend/Lock_Data.hpp"
#include "game/frontend/StringTable.hpp"
#include "packages/analytics/AnalyticsTracker.hpp"
#include "packages/touchinput/TouchInput.hpp"
#include "packages/tween/Tweens.hpp"

namespace spn::game {

namespace {

constexpr int kShownLayer = 0;
constexpr int kDimmedLayer = 11;
// Counted from the request to leave until the load begins; the loading panel is already up by
// then.
constexpr float kLeaveSeconds = 2.5f;

void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
void Restart(const Ref<GameObject>& object, std::string_view id) {
    if (object) Tweens::RestartById(*object, id);
}
void Backwards(const Ref<GameObject>& object, std::string_view id) {
    if (object) Tweens::PlayBackwardsById(*object, id);
}

}  // namespace

// Null stands for an index out of range, an empty slot or an avatar without Lock_Data alike, so
// callers need a single test.
Lock_Data* character_Selection::LockOf(int index) const {
    if (index < 0 || index >= static_cast<int>(Players.size())) return nullptr;
    GameObject* player = Players[static_cast<size_t>(index)].Get();
    return player ? player->GetComponent<Lock_Data>() : nullptr;
}

// The label is the first child of Purchase_Price: that child carries both the Text and the
// "purchase" tween, so the order of children matters.
GameObject* character_Selection::PriceText() const {
    Transform* first = Purchase_Price ? Purchase_Price->transform().GetChild(0) : nullptr;
    return first ? &first->gameObject() : nullptr;
}

void character_Selection::Click() {
    if (ButtonSound) ButtonSound->Play();
}

// Neither button is offered until an avatar is tapped, even when the settings already hold a
// choice.
void character_Selection::Start() {
    Update_Coins();
    SetActive(Select_Btn, false);
    SetActive(Buy_Btn, false);
    world().Get<AnalyticsTracker>().LogScreen("In Character Selection");
}

// Only the prefix is translated, and it is the table's key, so its spaces and colon must match the
// entry exactly.
void character_Selection::Update_Coins() {
    if (Coins)
        Coins->text = StringTable::Tr(world(), "Cash : ") + std::to_string(world().prefs().GetInt(keys::kReward));
    if (GameObject* price = PriceText()) Tweens::RestartById(*price, "purchase");
}

// Lights or dims by moving each renderer to another layer; empty references are skipped.
void character_Selection::Fade(const std::vector<Ref<GameObject>>& renderers, int Layer_Index) {
    for (const Ref<GameObject>& r : renderers)
        if (r) r->SetLayer(Layer_Index);
}

void character_Selection::Update() {
    World& w = world();
    if (!TouchInput::GetMouseButtonDown(w, 0)) return;
    // Comes before the button test, so that a press on a button clears the notice too.
    Backwards(No_Coins, "no coins");
    SetActive(No_Coins, false);
    // A press on a button is the button's: it must not also pick the avatar behind it.
    if (const EventSystem* ui = w.TryGet<EventSystem>(); ui && ui->IsAnyPointerOverGameObject()) return;
    const Camera* camera = Camera::Main(w);
    if (!camera) return;
    RaycastHit hit;
    if (!w.Get<PhysicsWorld>().Raycast(camera->ScreenPointToRay(TouchInput::mousePosition(w)), hit, math::Infinity,
                                       kDefaultRaycastLayers))
        return;
    const Collider* collider = hit.collider.Get();
    if (!collider) return;
    // The object with the collider must be named exactly "Male" or "Female"; a hit on anything
    // else leaves the choice as it was.
    const std::string& name = collider->gameObject().name;
    int k = 0;
    if (name == "Male") {
        Log("Hit name " + name);
    } else if (name == "Female") {
        k = 1;
    } else {
        return;
    }
    // The avatar not picked: 1 - 0 = 1 and 1 - 1 = 0.
    const int o = 1 - k;
    Click();
    Fade(Renders_Male, k == 0 ? kShownLayer : kDimmedLayer);
    Fade(Renders_Female, k == 1 ? kShownLayer : kDimmedLayer);
    // Both 0 and 1 are used as indices here, so the list needs at least two entries.
    if (static_cast<int>(Players.size()) > 1) {
        Restart(Players[static_cast<size_t>(k)], "Selected");
        Backwards(Players[static_cast<size_t>(o)], "Selected");
    }
    // Stored even when the avatar is still locked, because Purchase finds out from this key which
    // one to sell.
    w.prefs().SetInt(keys::kChosenAvatar, k);
    for (int i : {k, o})
        if (Lock_Data* lock = LockOf(i)) SetActive(lock->Name_Tag, true);
    Unlock_Checker(k);
}

// Reads Locked afresh on each call and changes nothing in the settings, so it can be run again
// after a purchase.
void character_Selection::Unlock_Checker(int index) {
    Lock_Data* lock = LockOf(index);
    if (!lock) return;
    GameObject* price = PriceText();
    if (lock->Locked) {
        SetActive(Select_Btn, false);
        SetActive(Buy_Btn, true);
        Restart(Buy_Btn, "buy");
        Backwards(Select_Btn, "buy");
        SetActive(Purchase_Price, true);
        if (price) {
            Tweens::RestartById(*price, "purchase");
            if (Text* label = price->GetComponent<Text>())
                label->text = StringTable::Tr(world(), "Price : ") + std::to_string(lock->Price);
        }
    } else {
        SetActive(Select_Btn, true);
        Restart(Select_Btn, "buy");
        Backwards(Buy_Btn, "buy");
        SetActive(Buy_Btn, false);
        if (price) Tweens::PlayBackwardsById(*price, "purchase");
        SetActive(Purchase_Price, false);
    }
}

void character_Selection::Purchase() {
    // The tween restarts on each call, but the notice is switched on only further down, when the
    // cash falls short.
    Restart(No_Coins, "no coins");
    Click();
    SettingsStore& prefs = world().prefs();
    const int i = prefs.GetInt(keys::kChosenAvatar);
    Lock_Data* lock = LockOf(i);
    // An avatar already bought is not paid for twice.
    if (!lock || !lock->Locked) return;
    const int cash = prefs.GetInt(keys::kReward);
    // The exact amount is enough: 500 cash for a price of 500 passes and leaves 0.
    if (cash < lock->Price) {
        SetActive(No_Coins, true);
        return;
    }
    prefs.SetInt(keys::kReward, cash - lock->Price);
    // The avatar's object name is the settings key of its unlocked mark, so renaming the object
    // changes the key. LockOf has already shown that this slot is valid.
    prefs.SetInt(Players[static_cast<size_t>(i)]->name, 1);
    // The lock's own check goes first, since the call after it chooses the button by Locked.
    lock->Unlock_Checker();
    Unlock_Checker(i);
    Update_Coins();
}

// Sets the flag on the animators of both avatars, not just the chosen one; the choice itself was
// stored at the tap.
void character_Selection::Select_Player() {
    for (const Ref<GameObject>& player : Players)
        if (Animator* animator = player ? player->GetComponent<Animator>() : nullptr)
            animator->SetBool("Selected", true);
    SetActive(loading, true);
    LoadNewScene("Level_Selection");
    // The routine is still in its wait at this point, so the click sounds in this scene.
    Click();
}

void character_Selection::Back() {
    SetActive(loading, true);
    LoadNewScene("Main_Menu");
    Click();
}

void character_Selection::Rate_Us() { AddsCalling::Show_Rating(world()); }

void character_Selection::LoadNewScene(const std::string& sceneName) { StartRoutine(Loading(sceneName)); }

// The name is taken by value because the routine outlives the call that started it; a reference to
// the caller's temporary string would dangle after the wait.
Routine character_Selection::Loading(std::string sceneName) {
    co_await WaitForSeconds(kLeaveSeconds);
    std::shared_ptr<AsyncSceneLoad> load = world().Get<SceneManager>().LoadSceneAsync(sceneName);
    if (!load) co_return;
    while (!load->isDone()) co_await NextFrame();
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::character_Selection, [](spn::TypeBuilder<spn::game::character_Selection>& t) {
    using spn::game::character_Selection;
    // The order is part of the saved data: a tap's index goes straight into this list and into the
    // settings.
    t.Field("Players", &character_Selection::Players);
    t.Field("Renders_Male", &character_Selection::Renders_Male);
    t.Field("Renders_Female", &character_Selection::Renders_Female);
    t.Field("Select_Btn", &character_Selection::Select_Btn);
    t.Field("Buy_Btn", &character_Selection::Buy_Btn);
    t.Field("Purchase_Price", &character_Selection::Purchase_Price);
    t.Field("No_Coins", &character_Selection::No_Coins);
    t.Field("loading", &character_Selection::loading);
    t.Field("Name_Bar", &character_Selection::Name_Bar);
    t.Field("ButtonSound", &character_Selection::ButtonSound);
    t.Field("Coins", &character_Selection::Coins);
    t.Operation("Update_Coins", &character_Selection::Update_Coins);
    t.Operation("Unlock_Checker", &character_Selection::Unlock_Checker);
    t.Operation("Purchase", &character_Selection::Purchase);
    t.Operation("Select_Player", &character_Selection::Select_Player);
    t.Operation("Back", &character_Selection::Back);
    t.Operation("Rate_Us", &character_Selection::Rate_Us);
    t.Operation("LoadNewScene", &character_Selection::LoadNewScene);
})
