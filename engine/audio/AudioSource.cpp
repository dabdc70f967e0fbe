/*
 * Turns play, pause and seek calls on a component into operations on the voices that the world's
 * AudioSystem holds for it. The component keeps just two pieces of playback state: a start
 * position waiting for the next Play, and whether a Pause is in force. Whether anything is playing
 * is asked of the system each time.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Teardown may come after the audio system is gone: nothing can be playing then.
    if (world().TryGet<AudioSystem>()) Stop();
}

void AudioSource::Play() {
    AudioSystem& audio = world().Get<AudioSystem>();
    // Taken and cleared at once, so it serves a single Play: after SetTime(3) on a stopped source
    // the next Play starts at 3 s and the one after it at 0.
    const float from = pendingTime_;
    pendingTime_ = 0.0f;
    audio.StopVoices(*this, true);
    // One-shots survive the call above, so those halted by an earlier Pause resume here, in step
    // with the cleared paused_.
    audio.PauseVoices(*this, false);
    paused_ = false;
    if (!clip) return;
    audio.StartVoice(*this, clip, false, 1.0f, from);
}

void AudioSource::Stop() {
    pendingTime_ = 0.0f;
    paused_ = false;
    if (auto* audio = world().TryGet<AudioSystem>()) audio->StopVoices(*this, false);
}

void AudioSource::Pause() {
    // Already paused voices count too, so a second Pause still halts a one-shot begun since the
    // first.
    if (auto* audio = world().TryGet<AudioSystem>(); audio && audio->AnyVoice(*this, true)) {
        paused_ = true;
        audio->PauseVoices(*this, true);
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (auto* audio = world().TryGet<AudioSystem>()) audio->PauseVoices(*this, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    world().Get<AudioSystem>().StartVoice(*this, oneShot, true, volumeScale, 0.0f);
}

bool AudioSource::isPlaying() const {
    const auto* audio = world().TryGet<AudioSystem>();
    return audio && audio->AnyVoice(*this, false);
}

bool AudioSource::isPaused() const {
    const auto* audio = world().TryGet<AudioSystem>();
    // The flag can outlive the voices, as when SetTime runs after clip was cleared, so a voice
    // must still exist.
    return paused_ && audio && audio->AnyVoice(*this, true);
}

float AudioSource::time() const {
    const auto* audio = world().TryGet<AudioSystem>();
    const AudioSystem::Voice* main = audio ? audio->MainVoice(*this) : nullptr;
    return main ? main->time : pendingTime_;
}

void AudioSource::SetTime(float seconds) {
    seconds = std::max(0.0f, seconds);
    auto* audio = world().TryGet<AudioSystem>();
    AudioSystem::Voice* main = audio ? audio->MainVoice(*this) : nullptr;
    if (!main) {
        pendingTime_ = seconds;
        return;
    }
    // Backends cannot seek a playing voice: restart it from there.
    const bool wasPaused = main->paused;
    // This erases the voice that main points to, so its pause state was copied first and main must
    // not be used below.
    audio->StopVoices(*this, true);
    if (clip) {
        audio->StartVoice(*this, clip, false, 1.0f, seconds);
        if (wasPaused) audio->PauseVoices(*this, true);
    }
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::AudioSource, [](spn::TypeBuilder<spn::AudioSource>& t) {
    using spn::AudioSource;
    t.Field("clip", &AudioSource::clip);
    t.Field("loop", &AudioSource::loop);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Operation("Play", &AudioSource::Play);
    t.Operation("Stop", &AudioSource::Stop);
    t.Operation("Pause", &AudioSource::Pause);
    t.Operation("UnPause", &AudioSource::UnPause);
})
