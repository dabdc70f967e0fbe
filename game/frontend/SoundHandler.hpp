#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class AudioClip;
class AudioSource;
}  // namespace spn

namespace spn::game {

// Plays one clip at a time on the audio source of its object: a new one cuts the last short.
class SoundHandler final : public Component {
public:
    Ref<AudioSource> audioSource;

    bool WantsUpdates() const override { return false; }
    void Start() override;

    void CurrentSound(const std::shared_ptr<AudioClip>& clip);
    // The same by the clip's asset path ("sounds/click.wav"), as scene events name it.
    void CurrentSoundAt(const std::string& clipPath);
};

}  // namespace spn::game
