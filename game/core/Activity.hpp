#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"

namespace spn {
class Routine;
}

namespace spn::game {

class UIManager;

// One level of the gameplay scene. It hides itself at creation; when the activity manager
// shows it, it places the player, waits its start delay and fires its start event. The scene
// (or the paint task) completes it; the countdown fails it.
class Activity final : public Component {
public:
    Ref<Transform> PlayerInitPosition;
    int Cash = 100;
    float OnInitDelayTimer = 0.0f;
    SceneEvent OnInit;
    SceneEvent OnComplete;
    SceneEvent OnFailed;
    Ref<UIManager> UI;

    bool WantsUpdates() const override { return false; }
    void Awake() override;
    void OnEnable() override;

    void Init();
    void OnActivityInit();
    void ActivityComplete(float delay);
    void ActivityComplete();
    void ActivityFailed();

private:
    Routine StartDelay();
    Routine CompleteAfter(float delay);
};

}  // namespace spn::game
