/*
 * Fills a slider while pressed is on, and fires scene events as it advances, on release and once
 * at completion. PointerDown and PointerUp only switch state; the filling and the completion check
 * happen in Update.
 */
#include "game/tasks/Presser.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/Slider.hpp"

namespace spn::game {

void Presser::Start() {
    if (Slider* s = slider.Get()) s->SetValue(s->minValue);
}

void Presser::Update() {
    Slider* s = slider.Get();
    if (!pressed || !s) return;
    if (s->value() < s->maxValue) {
        // The two rates multiply: multSpeed 2, speed 0.5 and a 0.02 s frame add 0.02 to the value.
        s->SetValue(s->value() + multSpeed * speed * world().time.deltaTime);
        sliderDownTask.Invoke();
    } else if (!isComplete) {
        // Found full on the frame after the fill reached the top; the player has to press anew.
        pressed = false;
        // The reset comes before the event, so its listeners already see the slider at its
        // minimum. Once isComplete is set, a slider held full again gets neither a reset nor an
        // event.
        s->SetValue(s->minValue);
        sliderCompletedTask.Invoke();
        isComplete = true;
        // Looked up again because a listener of the event may have removed the slider.
        if (Slider* still = slider.Get()) still->gameObject().SetActive(false);
    }
}

void Presser::PointerDown() {
    // Completion hides the slider, so a new press has to show it again.
    if (Slider* s = slider.Get()) s->gameObject().SetActive(true);
    pressed = true;
}

void Presser::PointerUp() {
    pressed = false;
    sliderUpTask.Invoke();
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Presser, [](spn::TypeBuilder<spn::game::Presser>& t) {
    using spn::game::Presser;
    t.Field("slider", &Presser::slider);
    t.Needs("slider", "the slider that the hold fills");
    t.Field("pressed", &Presser::pressed);
    t.Field("isComplete", &Presser::isComplete);
    t.Field("multSpeed", &Presser::multSpeed);
    t.Field("speed", &Presser::speed);
    t.Field("sliderCompletedTask", &Presser::sliderCompletedTask);
    t.Field("sliderUpTask", &Presser::sliderUpTask);
    t.Field("sliderDownTask", &Presser::sliderDownTask);
    t.Operation("PointerDown", &Presser::PointerDown);
    t.Operation("PointerUp", &Presser::PointerUp);
})
