#pragma once
#include <array>

#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "game/core/FrameworkComponent.hpp"

namespace spn {
class CanvasGroup;
class Routine;
}  // namespace spn

namespace spn::game {

// Which way the cover fades; the value is the cover's alpha at the end. FadeOut reveals the
// scene (opaque to clear), FadeIn hides it (clear to opaque).
enum class FadingMode { FadeOut = 0, FadeIn = 1 };

constexpr auto EnumNames(FadingMode) {
    return std::to_array<EnumName<FadingMode>>({{"FadeOut", FadingMode::FadeOut}, {"FadeIn", FadingMode::FadeIn}});
}

// The full-screen fade of the gameplay scene: a cover that fades between opaque and clear,
// holding back input while it fades, and that can reveal the scene as the level starts.
class Fading final : public FrameworkComponent<Fading> {
public:
    Ref<CanvasGroup> Fader;
    bool FadeOutOnLoad = false;
    SceneEvent OnFadeEnd;

    // Speed in alpha per second; wait in seconds of game time behind the starting cover.
    void DoFading(FadingMode Mode, float Speed, float wait);
    void DoFadingDo();
    void Init();

private:
    Routine Fade(FadingMode mode, float speed, float wait);

    RoutineId fade_ = 0;
};

}  // namespace spn::game
