#pragma once
#include <memory>

#include "engine/audio/AudioBackend.hpp"
#include "engine/core/Component.hpp"

namespace spn {

class AudioClip;

// Plays clips on its object. One main voice (Play: the clip, looping or not) plus any
// number of one-shots (PlayOneShot). Playback runs in real time (the time scale does not
// slow it), times the pitch, and halts while the game's audio is paused (AudioListener).
// Disabling the component or deactivating its object stops it; enabling it again plays
// `clip` when `playOnAwake` is set.
class AudioSource final : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed
    bool playOnAwake = true;
    bool mute = false;

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdates() const override { return false; }

    // Starts `clip` from the beginning (from `time` if it was set while stopped), replacing
    // the main voice. Without a clip nothing plays.
    void Play();
    // Stops the main voice and every one-shot.
    void Stop();
    // Halts everything where it is; UnPause carries on from there.
    void Pause();
    void UnPause();
    // Plays `oneShot` once over whatever plays, at volume x volumeScale; ignores loop.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    // True while the main voice or a one-shot plays (a paused source is not playing).
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the main voice's clip.
    float time() const;
    void SetTime(float seconds);

private:
    float pendingTime_ = 0.0f;  // where the next Play starts, set by SetTime while stopped
    bool paused_ = false;
};

}  // namespace spn
