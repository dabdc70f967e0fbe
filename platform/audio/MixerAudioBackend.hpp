#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

struct Mix_Chunk;

namespace spn {

// Sound through SDL_mixer: every voice is a chunk on a mixer channel. Clips are decoded
// once per file and kept for the run, so music that outlives a scene load and repeated
// one-shots cost nothing more. Without an audio device (CI, a virtual display) it carries
// on silently after one log line and leaves the engine's clocks in charge of the voices.
//
// Two pauses meet here: the game's sound switch (SetPausedAll) and the window going to the
// background (SetBackgrounded). Either one holds every voice; a voice paused on its own
// stays paused when they lift.
class MixerAudioBackend final : public AudioBackend {
public:
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool hasDevice() const { return open_; }

    void Start(VoiceId id, const VoiceStart& start) override;
    void Stop(VoiceId id) override;
    void Pause(VoiceId id) override;
    void Resume(VoiceId id) override;
    void SetVolume(VoiceId id, float volume) override;
    void SetPitch(VoiceId id, float pitch) override;
    void SetPausedAll(bool paused) override;
    void SetMasterVolume(float volume) override;
    bool Finished(VoiceId id) override;

    void SetBackgrounded(bool backgrounded);
    // Whether the voice is being heard now: started, not finished, not held by any pause.
    bool Sounding(VoiceId id) const;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    struct Decoded {
        ChunkPtr whole;
        int bytesPerSecond = 0;
        int frameBytes = 4;  // one sample of every channel
    };
    struct Voice {
        int channel = -1;
        float volume = 1.0f;
        bool paused = false;
        // Started part-way into a looping clip: the tail plays once, then the whole clip loops.
        const Decoded* loopAfterTail = nullptr;
        ChunkPtr tail;
    };

    const Decoded* Decode(const std::string& file);
    int PlayOnFreeChannel(Mix_Chunk* chunk, int loops);
    bool HeldAll() const { return pausedAll_ || backgrounded_; }
    void ApplyHold();
    Voice* Live(VoiceId id);
    const Voice* Live(VoiceId id) const;
    void Release(VoiceId id);

    bool open_ = false;
    bool pausedAll_ = false;
    bool backgrounded_ = false;
    bool warnedPitch_ = false;
    float masterVolume_ = 1.0f;
    std::map<std::string, Decoded> decoded_;
    std::vector<std::string> failedFiles_;
    std::map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelOwner_;  // the voice that last started on each channel
};

}  // namespace spn
