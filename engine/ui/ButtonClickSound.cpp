/*
 * Plays a sound for button clicks by keeping a listener in the world's ButtonClicks list while the
 * component is enabled.
 */
#include "engine/ui/ButtonClickSound.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/ButtonClicks.hpp"

namespace spn {

void ButtonClickSound::OnEnable() {
    auto& clicks = world().Get<ButtonClicks>();
    // Add returns the changed list, so the result must be assigned back; the same goes for Remove.
    clicks.clicked = clicks.clicked.Add(this, &ButtonClickSound::Clicked);
}

void ButtonClickSound::OnDisable() {
    // Unlike OnEnable, this accepts a world without the list, in which case there is nothing to
    // undo.
    if (auto* clicks = world().TryGet<ButtonClicks>())
        clicks->clicked = clicks->clicked.Remove(this, &ButtonClickSound::Clicked);
}

void ButtonClickSound::Clicked(Button&) {
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->PlayOneShot(clip, volume);
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::ButtonClickSound, [](spn::TypeBuilder<spn::ButtonClickSound>& t) {
    t.Field("clip", &spn::ButtonClickSound::clip);
    t.Field("volume", &spn::ButtonClickSound::volume);
})
