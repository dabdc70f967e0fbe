/*
 * Forwards the static sound switch and volume to the world's platform and audio system, keeping no
 * state in the component.
 */
#include "engine/audio/AudioListener.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

void AudioListener::SetPause(World& world, bool paused) {
    // The platform flag must change too, since the audio system's next Run copies it over its own.
    world.platform().SetAudioPaused(paused);
    world.Get<AudioSystem>().SetPausedAll(paused);
}

bool AudioListener::pause(World& world) { return world.platform().AudioPaused(); }

void AudioListener::SetVolume(World& world, float volume) { world.Get<AudioSystem>().SetMasterVolume(volume); }

float AudioListener::volume(World& world) {
    const auto* audio = world.TryGet<AudioSystem>();
    return audio ? audio->masterVolume() : 1.0f;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::AudioListener, [](spn::TypeBuilder<spn::AudioListener>&) {})
