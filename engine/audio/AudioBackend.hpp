#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace spn {

class AudioClip;

using VoiceId = uint64_t;

// One sound being played: what the engine asks the backend to start.
struct VoiceStart {
    const AudioClip* clip = nullptr;
    float volume = 1.0f;  // source volume x one-shot scale, 0 when muted
    float pitch = 1.0f;
    bool loop = false;
    float startTime = 0.0f;  // seconds into the clip
};

// What makes sound. The window build implements it with SDL_mixer; headless runs and tests
// use RecordingAudioBackend. The engine keeps the clock of every voice itself (see
// AudioSystem); a backend that knows better reports finished voices.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `id` is chosen by the engine and names the voice in later calls.
    virtual void Start(VoiceId id, const VoiceStart& start) = 0;
    virtual void Stop(VoiceId id) = 0;
    virtual void Pause(VoiceId id) = 0;
    virtual void Resume(VoiceId id) = 0;
    virtual void SetVolume(VoiceId id, float volume) = 0;
    virtual void SetPitch(VoiceId id, float pitch) = 0;
    // Every voice at once (the game's sound switch), and the master volume.
    virtual void SetPausedAll(bool paused) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    // True once a voice has played to its end on its own (a backend that cannot tell says false).
    virtual bool Finished(VoiceId) { return false; }
};

// Records every call, for tests and headless runs.
class RecordingAudioBackend final : public AudioBackend {
public:
    enum class Call { Start, Stop, Pause, Resume, SetVolume, SetPitch, PauseAll, ResumeAll, MasterVolume };
    struct Entry {
        Call call;
        VoiceId id = 0;
        std::string clip;    // the clip's asset path (Start only)
        float value = 0.0f;  // volume or pitch where it applies
        bool loop = false;
    };
    std::vector<Entry> calls;
    bool pausedAll = false;
    float masterVolume = 1.0f;

    void Start(VoiceId id, const VoiceStart& start) override;
    void Stop(VoiceId id) override { calls.push_back({Call::Stop, id}); }
    void Pause(VoiceId id) override { calls.push_back({Call::Pause, id}); }
    void Resume(VoiceId id) override { calls.push_back({Call::Resume, id}); }
    void SetVolume(VoiceId id, float volume) override { calls.push_back({Call::SetVolume, id, {}, volume}); }
    void SetPitch(VoiceId id, float pitch) override { calls.push_back({Call::SetPitch, id, {}, pitch}); }
    void SetPausedAll(bool paused) override;
    void SetMasterVolume(float volume) override;

    // The clip paths of the Start calls, in order.
    std::vector<std::string> Started() const;
    size_t Count(Call call) const;
};

}  // namespace spn
