/*
 * Sets up the player rig and then drives the other components through callback lists. Awake picks
 * the avatar; Start fills the shared references and invokes the init list; Update and FixedUpdate
 * invoke the tick lists. The saved active index links the avatar methods: SwitchAnimator and the
 * timeline swap both read it through AvatarIndex.
 */
#include "game/core/GameManager.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/ads/AddsCalling.hpp"
#include "game/core/ControllerInputManager.hpp"
#include "game/core/PlayerProps.hpp"
#include "game/core/SettingsKeys.hpp"

namespace spn::game {

void GameManager::Awake() {
    StoreInstance(this);
    if (env) env->SetActive(true);
    // Must come before SwitchAnimator, which reads the active index. It also means that an index
    // set by SetPlayerIndex lasts only until the next Awake.
    world().prefs().SetInt(keys::kActiveAvatar, world().prefs().GetInt(keys::kChosenAvatar));
    SwitchAnimator();
}

void GameManager::Start() { InitAllBehavior(); }

void GameManager::Update() {
    if (!m_TickUpdate.empty()) m_TickUpdate.Invoke();
}

void GameManager::FixedUpdate() {
    if (!m_FixedTickUpdate.empty()) m_FixedTickUpdate.Invoke();
}

void GameManager::InitAllBehavior() {
    Mobile = world().platform().IsMobile();
    world().time.targetFrameRate = 60;
    Controller = Player ? Player->gameObject().GetComponent<ControllerInputManager>() : nullptr;
    // Invoked last, so an Init can already read Mobile and Controller. The list is not emptied:
    // calling this method again repeats every registered Init.
    if (!m_InitAllBehavior.empty()) m_InitAllBehavior.Invoke();
}

int GameManager::AvatarIndex() const {
    const int saved = world().prefs().GetInt(keys::kActiveAvatar);
    // Without a player the count is 0, so any saved index falls back to 0. With three children, 0
    // to 2 are accepted and 3 is not.
    const int children = Player ? Player->transform().childCount() : 0;
    if (saved >= 0 && saved < children) return saved;
    // A saved index the rig has no avatar for would leave the scene without a player.
    Log("no avatar " + std::to_string(saved) + " under the player rig; showing avatar 0");
    return 0;
}

void GameManager::SwitchAnimator() {
    if (!Player) return;
    const int p = AvatarIndex();
    Transform* child = Player->transform().GetChild(p);
    if (!child) return;
    GameObject& rig = Player->gameObject();
    // The rig is off while its controller and avatar are exchanged. The early returns stand above
    // this line, so none of them can leave it hidden.
    rig.SetActive(false);
    Animator* variant = child->gameObject().GetComponent<Animator>();
    // A child without an Animator clears the controller, and the avatar below, instead of keeping
    // those of the previous variant.
    Player->SetController(variant ? variant->controller : nullptr);
    props = child->gameObject().GetComponent<PlayerProps>();
    Player->avatar = variant ? variant->avatar : nullptr;
    // A scene file shows avatar 0; any other variant left shown would stand in the same spot.
    for (int i = 0; i < Player->transform().childCount(); ++i) {
        GameObject& other = Player->transform().GetChild(i)->gameObject();
        // PlayerProps marks a child as an avatar; other children of the rig keep their state.
        if (i != p && other.GetComponent<PlayerProps>()) other.SetActive(false);
    }
    child->gameObject().SetActive(true);
    // The timeline doubles are matched to avatars by index, and the list may be shorter: with two
    // doubles, avatar 2 has none to hide.
    if (p < static_cast<int>(selectCharacterForTimeline.size()) && selectCharacterForTimeline[p])
        selectCharacterForTimeline[p]->SetActive(false);
    rig.SetActive(true);
}

// Stores the index only; the rig changes when SwitchAnimator is called next.
void GameManager::SetPlayerIndex(int index) { world().prefs().SetInt(keys::kActiveAvatar, index); }

void GameManager::SetProp(int index, bool active) {
    // The props are those of the avatar that SwitchAnimator last chose. A bad index or an empty
    // slot is ignored.
    if (!props || index < 0 || index >= static_cast<int>(props->props.size())) return;
    if (GameObject* prop = props->props[index].Get()) prop->SetActive(active);
}

void GameManager::ActivateProps(int index) { SetProp(index, true); }
void GameManager::DeactivateProps(int index) { SetProp(index, false); }

void GameManager::SetControlls(bool value) {
    // Controller is filled in by InitAllBehavior, so a call before that has no effect.
    if (Controller) Controller->CanControl = value;
}

void GameManager::SetPlayerPosition(Transform* t) {
    if (!Player || !t) return;
    Player->transform().SetPositionAndRotation(t->Position(), t->Rotation());
}

void GameManager::TimeScale(float time) { world().time.timeScale = time; }

void GameManager::AnalyticsLog(const std::string& str) { Log(str); }

void GameManager::SwapForTimeline(bool doubleActive) {
    if (!Player) return;
    // The active index must not change between the two swaps, or the second would act on a
    // different avatar and double.
    const int p = AvatarIndex();
    if (p < static_cast<int>(selectCharacterForTimeline.size()) && selectCharacterForTimeline[p])
        selectCharacterForTimeline[p]->SetActive(doubleActive);
    if (Transform* child = Player->transform().GetChild(p)) child->gameObject().SetActive(!doubleActive);
}

void GameManager::CharacterForTimeline() { SwapForTimeline(true); }
void GameManager::CharacterAfterTimeline() { SwapForTimeline(false); }

void GameManager::ShowAds() { AddsCalling::Show_Ads(world()); }

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::GameManager, [](spn::TypeBuilder<spn::game::GameManager>& t) {
    using spn::game::GameManager;
    t.Field("Mobile", &GameManager::Mobile);
    t.Field("Player", &GameManager::Player);
    t.Field("Controller", &GameManager::Controller);
    t.Field("props", &GameManager::props);
    t.Field("selectCharacterForTimeline", &GameManager::selectCharacterForTimeline);
    t.Field("env", &GameManager::env);
    t.Operation("InitAllBehavior", &GameManager::InitAllBehavior);
    t.Operation("SwitchAnimator", &GameManager::SwitchAnimator);
    t.Operation("SetPlayerIndex", &GameManager::SetPlayerIndex);
    t.Operation("ActivateProps", &GameManager::ActivateProps);
    t.Operation("DeactivateProps", &GameManager::DeactivateProps);
    t.Operation("SetControlls", &GameManager::SetControlls);
    t.Operation("SetPlayerPosition", &GameManager::SetPlayerPosition);
    t.Operation("TimeScale", &GameManager::TimeScale);
    t.Operation("AnalyticsLog", &GameManager::AnalyticsLog);
    t.Operation("CharacterForTimeline", &GameManager::CharacterForTimeline);
    t.Operation("CharacterAfterTimeline", &GameManager::CharacterAfterTimeline);
    t.Operation("ShowAds", &GameManager::ShowAds);
})
