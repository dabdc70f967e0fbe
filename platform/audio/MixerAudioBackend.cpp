/*
 * Plays voices as SDL_mixer chunks on channels. Start decodes a file once, takes a free channel
 * and notes the voice as its owner; later calls go through Live, which checks that the voice still
 * owns its channel. Finished must be polled: besides reporting the end, it drops voices that have
 * played out and starts the looping part of a clip begun part-way. Without a device voices_ stays
 * empty, so calls that look up a voice find none.
 */
#include "platform/audio/MixerAudioBackend.hpp"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/log/Log.hpp"

namespace spn {

namespace {

constexpr int kFrequency = 44100;
constexpr int kFirstChannels = 32;

// Adding 0.5 rounds to the nearest step instead of down: with a maximum of 128, 0.7 gives 89.6 +
// 0.5, cut to 90.
int MixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

void MixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    // A tail chunk points into the whole clip's samples and owns none of them.
    if (chunk) Mix_FreeChunk(chunk);
}

MixerAudioBackend::MixerAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(fmt::format("sound: no audio device ({}); playing silently", SDL_GetError()));
        return;
    }
    // A machine that lists no output device has none to open; asking anyway makes some
    // drivers spill errors of their own onto stderr.
    if (SDL_GetNumAudioDevices(0) == 0) {
        Log(fmt::format("sound: no audio device (the {} driver lists none); playing silently",
                        SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "audio"));
        // Each early exit undoes what was started before it and leaves open_ false, so the
        // destructor has nothing to close.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log(fmt::format("sound: no audio device ({}); playing silently", Mix_GetError()));
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    // The mixer marks a paused channel with the tick count, so a pause within the first
    // millisecond after SDL starts would not hold. Wait that millisecond out.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    // Sized by the count the mixer really allotted; 0 marks a channel without an owner.
    channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
    if (!open_) return;
    // The order matters: channels stop before their chunks are freed, tails go before the clips
    // whose samples they point into, and the mixer closes last.
    Mix_HaltChannel(-1);
    voices_.clear();
    decoded_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const MixerAudioBackend::Decoded* MixerAudioBackend::Decode(const std::string& file) {
    if (auto it = decoded_.find(file); it != decoded_.end()) return &it->second;
    // A file that failed once is not tried again, so its warning appears once.
    if (std::find(failedFiles_.begin(), failedFiles_.end(), file) != failedFiles_.end()) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        LogWarning(fmt::format("sound: cannot play {}: {}", file, Mix_GetError()));
        failedFiles_.push_back(file);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Decoded decoded;
    decoded.whole.reset(chunk);
    // Taken from the format the mixer really opened, since loading converts samples to it. 16-bit
    // stereo gives 2 * 2 = 4 bytes a frame, and at 44100 Hz 176400 bytes a second. The minimum of
    // 1 keeps Start from dividing by zero.
    decoded.frameBytes = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
    decoded.bytesPerSecond = frequency * decoded.frameBytes;
    // Map entries keep their address when others are added, and none are erased before the
    // destructor, so voices may hold this pointer.
    return &decoded_.emplace(file, std::move(decoded)).first->second;
}

int MixerAudioBackend::PlayOnFreeChannel(Mix_Chunk* chunk, int loops) {
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0) {
        // Every channel busy: grow rather than cut a sound off.
        const int count = Mix_AllocateChannels(-1);
        // Doubles the count, say 32 to 64, and keeps the owner table as long as the channel list,
        // since it is indexed by channel.
        channelOwner_.resize(static_cast<size_t>(Mix_AllocateChannels(count * 2)), 0);
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    return channel;
}

const MixerAudioBackend::Voice* MixerAudioBackend::Live(VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return nullptr;
    const Voice& voice = it->second;
    // Another voice took the channel once this one had played out.
    if (voice.channel < 0 || channelOwner_[static_cast<size_t>(voice.channel)] != id) return nullptr;
    return &voice;
}

MixerAudioBackend::Voice* MixerAudioBackend::Live(VoiceId id) {
    return const_cast<Voice*>(static_cast<const MixerAudioBackend*>(this)->Live(id));
}

bool MixerAudioBackend::Sounding(VoiceId id) const {
    const Voice* voice = Live(id);
    // A paused channel still counts as playing, so both questions are needed.
    return voice && Mix_Playing(voice->channel) != 0 && Mix_Paused(voice->channel) == 0;
}

void MixerAudioBackend::Release(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Halting without this check could cut off another voice that has since taken the channel.
    if (Live(id)) {
        Mix_HaltChannel(it->second.channel);
        channelOwner_[static_cast<size_t>(it->second.channel)] = 0;
    }
    voices_.erase(it);
}

void MixerAudioBackend::Start(VoiceId id, const VoiceStart& start) {
    // An id in use is stopped first, even if the new sound then cannot play. It also clears the
    // map entry, which the emplace at the end would not replace.
    Release(id);
    if (!open_ || !start.clip) return;
    const Decoded* decoded = Decode(start.clip->file.string());
    if (!decoded) return;

    Voice voice;
    voice.volume = start.volume;
    Mix_Chunk* toPlay = decoded->whole.get();
    // Starting part-way: a chunk over the rest of the same samples, frame aligned.
    const auto frameBytes = static_cast<Uint32>(decoded->frameBytes);
    // Dividing and multiplying by the frame size rounds down to a whole frame: at 176400 bytes a
    // second and 4 a frame, 0.50001 s gives 88201, then 88200. Starting inside a frame would mix
    // up its samples.
    const auto offset =
        static_cast<Uint32>(std::max(0.0f, start.startTime) * static_cast<float>(decoded->bytesPerSecond)) /
        frameBytes * frameBytes;
    // A start time at or past the end plays the clip from its beginning.
    if (offset > 0 && offset < decoded->whole->alen) {
        voice.tail.reset(Mix_QuickLoad_RAW(decoded->whole->abuf + offset, decoded->whole->alen - offset));
        if (voice.tail) {
            toPlay = voice.tail.get();
            if (start.loop) voice.loopAfterTail = decoded;
        }
    }
    // -1 loops without end. A tail plays once, and Finished then starts the loop.
    const int loops = start.loop && !voice.loopAfterTail ? -1 : 0;
    voice.channel = PlayOnFreeChannel(toPlay, loops);
    if (voice.channel < 0) {
        LogWarning(fmt::format("sound: no channel for {}: {}", start.clip->file.string(), Mix_GetError()));
        return;
    }
    channelOwner_[static_cast<size_t>(voice.channel)] = id;
    Mix_Volume(voice.channel, MixerVolume(voice.volume));
    // A voice started during a hold takes its channel but waits there until ApplyHold resumes it.
    if (HeldAll()) Mix_Pause(voice.channel);
    if (start.pitch != 1.0f) SetPitch(id, start.pitch);
    // The mixer keeps a pointer to the tail chunk; moving the voice hands over ownership and
    // leaves the chunk where it is.
    voices_.emplace(id, std::move(voice));
}

void MixerAudioBackend::Stop(VoiceId id) { Release(id); }

void MixerAudioBackend::Pause(VoiceId id) {
    if (Voice* voice = Live(id)) {
        voice->paused = true;
        Mix_Pause(voice->channel);
    }
}

void MixerAudioBackend::Resume(VoiceId id) {
    if (Voice* voice = Live(id)) {
        voice->paused = false;
        // Under a hold only the flag is cleared; the channel resumes when ApplyHold finds the hold
        // lifted.
        if (!HeldAll()) Mix_Resume(voice->channel);
    }
}

void MixerAudioBackend::SetVolume(VoiceId id, float volume) {
    if (Voice* voice = Live(id)) {
        voice->volume = volume;
        Mix_Volume(voice->channel, MixerVolume(volume));
    }
}

void MixerAudioBackend::SetPitch(VoiceId, float pitch) {
    // The mixer plays at one rate; pitch changes are heard as the normal pitch.
    if (pitch != 1.0f && !warnedPitch_) {
        warnedPitch_ = true;
        Log("sound: pitch changes are not played (the mixer has no resampling per voice)");
    }
}

void MixerAudioBackend::ApplyHold() {
    if (!open_) return;
    for (auto& [id, voice] : voices_) {
        // A voice that has lost its channel is skipped, or it would pause or resume the new
        // owner's sound.
        if (!Live(id)) continue;
        if (HeldAll() || voice.paused)
            Mix_Pause(voice.channel);
        else
            Mix_Resume(voice.channel);
    }
}

void MixerAudioBackend::SetPausedAll(bool paused) {
    pausedAll_ = paused;
    ApplyHold();
}

void MixerAudioBackend::SetBackgrounded(bool backgrounded) {
    backgrounded_ = backgrounded;
    ApplyHold();
}

void MixerAudioBackend::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_MasterVolume(MixerVolume(masterVolume_));
}

bool MixerAudioBackend::Finished(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return false;  // never sounded (silent run, unplayable file): the engine's clock decides
    Voice* voice = Live(id);
    if (!voice) {
        // The channel has gone to another voice, so this one had ended. Erasing the entry means
        // the end is reported once; asking again gives false.
        voices_.erase(it);
        return true;
    }
    // Paused channels count as playing, so a held voice is not taken for finished.
    if (Mix_Playing(voice->channel) != 0) return false;
    if (voice->loopAfterTail) {
        // The tail has played: carry on looping the whole clip on the same channel.
        Mix_PlayChannel(voice->channel, voice->loopAfterTail->whole.get(), -1);
        Mix_Volume(voice->channel, MixerVolume(voice->volume));
        // Playing on a channel starts it unpaused, so a hold or pause has to be put back.
        if (HeldAll() || voice->paused) Mix_Pause(voice->channel);
        voice->loopAfterTail = nullptr;
        // Freed only now that the channel plays the whole clip; Mix_FreeChunk stops a channel
        // still playing the chunk it frees.
        voice->tail.reset();
        return false;
    }
    channelOwner_[static_cast<size_t>(voice->channel)] = 0;
    voices_.erase(it);
    return true;
}

}  // namespace spn
