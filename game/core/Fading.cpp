/*
 * Drives the cover's alpha from one end to the other in a routine. Every request goes through
 * DoFading, which keeps at most one fade running by its stored id.
 */
#include "game/core/Fading.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/routine/RoutineWaits.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace spn::game {

void Fading::Init() {
    if (FadeOutOnLoad) DoFading(FadingMode::FadeOut, 1.0f, 1.0f);
}

void Fading::DoFadingDo() { DoFading(FadingMode::FadeOut, 1.0f, 1.0f); }

void Fading::DoFading(FadingMode Mode, float Speed, float wait) {
    // Two running fades would pull the same alpha in opposite directions.
    StopRoutine(fade_);
    fade_ = 0;
    if (!Fader) {
        Log("Fading on \"" + gameObject().name + "\": there is no cover to fade");
        return;
    }
    fade_ = StartRoutine(Fade(Mode, Speed, wait));
}

Routine Fading::Fade(FadingMode mode, float speed, float wait) {
    Fader->blocksRaycasts = true;
    // Starts at the end opposite the target, whatever the alpha was before.
    Fader->alpha = mode == FadingMode::FadeOut ? 1.0f : 0.0f;
    Fader->gameObject().SetActive(true);
    co_await WaitForSeconds(wait);
    const float target = static_cast<float>(mode);
    // The cover is fetched again after each wait, since it may be gone by then; in that case the
    // loop ends without OnFadeEnd.
    while (CanvasGroup* cover = Fader.Get()) {
        if (math::Approximately(cover->alpha, target)) {
            cover->alpha = target;
            cover->blocksRaycasts = false;
            // Cleared before the event, so a listener that starts another fade keeps its new id.
            fade_ = 0;
            OnFadeEnd.Invoke();
            co_return;
        }
        cover->alpha = math::MoveTowards(cover->alpha, target, world().time.deltaTime * speed);
        co_await NextFrame();
    }
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Fading, [](spn::TypeBuilder<spn::game::Fading>& t) {
    using spn::game::Fading;
    Fading::RegisterContract(t);
    t.Field("Fader", &Fading::Fader);
    t.Field("FadeOutOnLoad", &Fading::FadeOutOnLoad);
    t.Field("OnFadeEnd", &Fading::OnFadeEnd);
    t.Operation("DoFading", &Fading::DoFading);
    t.Operation("DoFadingDo", &Fading::DoFadingDo);
})
