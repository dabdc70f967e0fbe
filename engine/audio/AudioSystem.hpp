#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/WorldSystem.hpp"

namespace spn {

class AudioClip;
class AudioSource;
class World;

// The voices of a world: `world.Get<AudioSystem>()`. Sources start and stop voices through
// it; each frame it advances their clocks by real time, ends non-looping voices whose clip
// length has passed (or that the backend reports finished), and passes volume, mute and
// pitch changes on to the backend.
class AudioSystem final : public WorldSystem {
public:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        float time = 0.0f;         // seconds into the clip
        float volumeScale = 1.0f;  // one-shot scale
        float sentVolume = 0.0f;
        float sentPitch = 1.0f;
        bool oneShot = false;
        bool loop = false;
        bool paused = false;
    };

    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    void Run(World& world, FrameStep step) override;

    // The platform sets its backend before the first scene; null goes back to the recording one.
    void SetBackend(AudioBackend* backend);
    AudioBackend& backend() { return *backend_; }
    RecordingAudioBackend& recording() { return recording_; }

    const std::vector<Voice>& voices() const { return voices_; }

    // --- used by AudioSource and AudioListener ---
    VoiceId StartVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale,
                       float startTime);
    void StopVoices(const AudioSource& source, bool mainOnly);
    void PauseVoices(const AudioSource& source, bool paused);
    Voice* MainVoice(const AudioSource& source);
    const Voice* MainVoice(const AudioSource& source) const;
    bool AnyVoice(const AudioSource& source, bool includePaused) const;
    void SetPausedAll(bool paused);
    void SetMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

private:
    void StopAt(size_t index);

    World& world_;
    RecordingAudioBackend recording_;
    AudioBackend* backend_ = &recording_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float masterVolume_ = 1.0f;
    bool pausedSent_ = false;
};

}  // namespace spn
