#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"
#include "engine/pointer/PressHandler.hpp"

namespace spn {
class Routine;
}

namespace spn::game {

// A hint that shows when the player hesitates: AppearTutorial shows `tutorialObj` after
// `time` seconds of game time unless DisappearTutorial comes first. Presses on its object's
// collider also become scene events (down as the pointer lands, up as it lets go).
class Tutorials final : public Component, public IPressHandler {
public:
    SceneEvent eventDownTask;
    SceneEvent eventUpTask;
    float time = 1.0f;
    Ref<GameObject> tutorialObj;

    bool WantsUpdates() const override { return false; }

    void AppearTutorial();
    void DisappearTutorial();

    void OnPressDown(PointerEventData&) override { eventDownTask.Invoke(); }
    void OnPressUp(PointerEventData&) override { eventUpTask.Invoke(); }

private:
    Routine ShowAfterDelay();
};

}  // namespace spn::game
