/*
 * Both entry points end in CurrentSound: the path version, which scene events reach under that
 * same name, loads its clip from the asset cache first.
 */
#include "game/frontend/SoundHandler.hpp"

#include "engine/assets/AssetCache.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

// Replaces a source set through the registered field by the one on this object.
void SoundHandler::Start() { audioSource = gameObject().GetComponent<AudioSource>(); }

void SoundHandler::CurrentSound(const std::shared_ptr<AudioClip>& clip) {
    // A missing clip returns before Stop, so the sound already playing goes on.
    if (!audioSource || !clip) return;
    audioSource->Stop();
    audioSource->PlayOneShot(clip);
}

void SoundHandler::CurrentSoundAt(const std::string& clipPath) {
    CurrentSound(world().Get<AssetCache>().Load<AudioClip>(clipPath));
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::SoundHandler, [](spn::TypeBuilder<spn::game::SoundHandler>& t) {
    using spn::game::SoundHandler;
    t.Field("audioSource", &SoundHandler::audioSource);
    t.Operation("CurrentSound", &SoundHandler::CurrentSoundAt);
})
