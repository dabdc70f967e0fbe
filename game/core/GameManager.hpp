#pragma once
#include <string>
#include <vector>

#include "engine/callbacks/CallbackList.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/Singleton.hpp"

namespace spn {
class Animator;
}

namespace spn::game {

class ControllerInputManager;
class PlayerProps;

// The centre of the gameplay scene: it runs the framework components' Init once at its start
// and ticks them every frame from its lists, so the engine calls it alone; it dresses the
// player rig as the saved avatar; and it offers small services to scene events.
class GameManager final : public Component, public Singleton<GameManager> {
public:
    using m_InitAll = CallbackList<>;
    using TickUpdate = CallbackList<>;
    using FixedTickUpdate = CallbackList<>;

    m_InitAll m_InitAllBehavior;
    TickUpdate m_TickUpdate;
    FixedTickUpdate m_FixedTickUpdate;
    bool Mobile = false;
    Ref<Animator> Player;
    Ref<ControllerInputManager> Controller;
    Ref<PlayerProps> props;
    std::vector<Ref<GameObject>> selectCharacterForTimeline;
    Ref<GameObject> env;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The lists' side of the framework contract (game/core/FrameworkComponent.hpp): a
    // component's Init goes on the init list, its TickUpdate on and off the per-frame list.
    // Nothing happens when the scene has no manager.
    template <class T>
    static void RegisterInit(T* component) {
        if (GameManager* gm = Instance(component->world())) gm->m_InitAllBehavior = gm->m_InitAllBehavior.Add(component, &T::Init);
    }
    template <class T>
    static void AddTick(T* component) {
        // Named here, where T is known, the tick is called straight into its final class.
        const auto tick = Callback<>::Of<&T::TickUpdate>(component, [](T& t) { t.TickUpdate(); });
        if (GameManager* gm = Instance(component->world())) gm->m_TickUpdate = gm->m_TickUpdate.Add(tick);
    }
    template <class T>
    static void RemoveTick(T* component) {
        if (GameManager* gm = Instance(component->world())) gm->m_TickUpdate = gm->m_TickUpdate.Remove(component, &T::TickUpdate);
    }

    void InitAllBehavior();
    void SwitchAnimator();
    void SetPlayerIndex(int index);
    void ActivateProps(int index);
    void DeactivateProps(int index);
    void SetControlls(bool value);
    void SetPlayerPosition(Transform* t);
    void TimeScale(float time);
    void AnalyticsLog(const std::string& str);
    void CharacterForTimeline();
    void CharacterAfterTimeline();
    void ShowAds();

private:
    // The saved avatar index, or 0 with a logged line when the scene has no rig child for it.
    int AvatarIndex() const;
    void SetProp(int index, bool active);
    void SwapForTimeline(bool doubleActive);
};

}  // namespace spn::game
