#pragma once
#include <memory>

#include "engine/core/Component.hpp"

namespace spn {

class AudioClip;
class Button;

// Plays `clip` once on the AudioSource of its object whenever any button of the world is
// clicked, while it is on: one click sound for a whole screen, whatever its buttons' own
// listeners are (code may clear those). It does nothing without an AudioSource or a clip.
class ButtonClickSound final : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // scale of the one-shot

    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Clicked(Button& button);
};

}  // namespace spn
