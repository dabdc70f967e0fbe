/*
 * Keeps a list of voices with their own clocks and mirrors it to whichever backend is in use.
 * Requests from sources change the list and the backend at once; Run then compares each voice with
 * its source, sends just the values that differ from those last sent, moves the clock on and drops
 * what has ended. Starting or erasing a voice can move the others in memory, so pointers into the
 * list must not be kept across either.
 */
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/World.hpp"

namespace spn {
namespace {

// The source volume is held to 0..1 but the scale has only a floor, so a one-shot can exceed full
// volume: 0.5 at scale 3 gives 1.5. Mute overrides both.
float VoiceVolume(const AudioSource& source, float scale) {
    return source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f) * std::max(0.0f, scale);
}

}  // namespace

AudioSystem::AudioSystem(World& world) : WorldSystem({FrameStep::Audio}), world_(world) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(AudioBackend* backend) {
    // Whatever plays on the old backend stops there; the voices carry on being counted.
    for (const Voice& v : voices_) backend_->Stop(v.id);
    backend_ = backend ? backend : &recording_;
    backend_->SetMasterVolume(masterVolume_);
    backend_->SetPausedAll(pausedSent_);
}

VoiceId AudioSystem::StartVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale,
                                float startTime) {
    Voice v;
    v.id = nextId_++;
    v.source = Ref<AudioSource>(&source);
    v.clip = std::move(clip);
    v.oneShot = oneShot;
    v.loop = !oneShot && source.loop;
    v.volumeScale = volumeScale;
    v.time = std::max(0.0f, startTime);
    v.sentVolume = VoiceVolume(source, volumeScale);
    v.sentPitch = source.pitch;
    VoiceStart start;
    // This raw pointer stays valid after the voice moves into voices_, because moving a shared_ptr
    // keeps the same clip alive.
    start.clip = v.clip.get();
    start.volume = v.sentVolume;
    start.pitch = v.sentPitch;
    start.loop = v.loop;
    start.startTime = v.time;
    voices_.push_back(std::move(v));
    backend_->Start(voices_.back().id, start);
    return voices_.back().id;
}

void AudioSystem::StopAt(size_t index) {
    const VoiceId id = voices_[index].id;
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
    backend_->Stop(id);
}

void AudioSystem::StopVoices(const AudioSource& source, bool mainOnly) {
    // Goes backwards because StopAt shifts later entries down; those have been visited already, so
    // none is skipped.
    for (size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].source == &source && (!mainOnly || !voices_[i].oneShot)) StopAt(i);
}

void AudioSystem::PauseVoices(const AudioSource& source, bool paused) {
    for (Voice& v : voices_)
        if (v.source == &source && v.paused != paused) {
            v.paused = paused;
            if (paused)
                backend_->Pause(v.id);
            else
                backend_->Resume(v.id);
        }
}

AudioSystem::Voice* AudioSystem::MainVoice(const AudioSource& source) {
    for (Voice& v : voices_)
        if (v.source == &source && !v.oneShot) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::MainVoice(const AudioSource& source) const {
    return const_cast<AudioSystem*>(this)->MainVoice(source);
}

bool AudioSystem::AnyVoice(const AudioSource& source, bool includePaused) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source == &source && (includePaused || !v.paused); });
}

void AudioSystem::SetPausedAll(bool paused) {
    // Run calls this every time, so without the check each frame would send the backend the same
    // state again.
    if (paused == pausedSent_) return;
    pausedSent_ = paused;
    backend_->SetPausedAll(paused);
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->SetMasterVolume(masterVolume_);
}

void AudioSystem::Run(World& world, FrameStep) {
    // The platform's pause flag is the truth (it outlives scenes); follow it if someone else set it.
    SetPausedAll(world.platform().AudioPaused());
    // While the game is paused the clocks stand still, yet the loop still runs, so voices of
    // vanished sources are stopped and volume changes are sent.
    const float dt = pausedSent_ ? 0.0f : world.time.unscaledDeltaTime;
    for (size_t i = voices_.size(); i-- > 0;) {
        Voice& v = voices_[i];
        const AudioSource* source = v.source.Get();
        if (!source) {
            StopAt(i);
            continue;
        }
        const float volume = VoiceVolume(*source, v.volumeScale);
        if (volume != v.sentVolume) {
            v.sentVolume = volume;
            backend_->SetVolume(v.id, volume);
        }
        if (source->pitch != v.sentPitch) {
            v.sentPitch = source->pitch;
            backend_->SetPitch(v.id, v.sentPitch);
        }
        if (v.paused) continue;
        // Pitch scales the clock: 0.5 s at pitch 2 moves 1 s into the clip, and a negative pitch
        // holds it still.
        v.time += dt * std::max(0.0f, v.sentPitch);
        const float length = v.clip ? v.clip->length : 0.0f;
        if (length > 0.0f && v.time >= length) {
            if (v.loop) {
                // Keeps the overshoot so the clock stays in step with the loop: 2.5 s in a 2 s
                // clip becomes 0.5 s.
                v.time = std::fmod(v.time, length);
            } else {
                StopAt(i);
                continue;
            }
        }
        // The voice has ended by itself, so it is dropped without a Stop.
        if (backend_->Finished(v.id)) voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace spn
