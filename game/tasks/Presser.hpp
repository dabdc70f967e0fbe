#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"

namespace spn {
class Slider;
}

namespace spn::game {

// Hold-to-fill: while held the slider fills at multSpeed x speed per second; found full, the task
// completes once (the slider resets and hides). A release keeps what was filled.
class Presser final : public Component {
public:
    Ref<Slider> slider;
    bool pressed = false;
    bool isComplete = false;
    float multSpeed = 0.0f;
    float speed = 0.0f;
    SceneEvent sliderCompletedTask;
    SceneEvent sliderUpTask;
    SceneEvent sliderDownTask;  // every frame the slider advances

    void Start() override;
    void Update() override;

    void PointerDown();
    void PointerUp();
};

}  // namespace spn::game
