/*
 * Turns backend calls into entries of one ordered log that tests can search, while the pause state
 * and master volume are also kept as plain current values.
 */
#include "engine/audio/AudioBackend.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"

namespace spn {

void RecordingAudioBackend::Start(VoiceId id, const VoiceStart& start) {
    // The path is copied, so the entry stays readable after the clip is gone; a null clip logs an
    // empty path.
    calls.push_back({Call::Start, id, start.clip ? start.clip->path : std::string(), start.volume, start.loop});
}

void RecordingAudioBackend::SetPausedAll(bool paused) {
    pausedAll = paused;
    calls.push_back({paused ? Call::PauseAll : Call::ResumeAll});
}

void RecordingAudioBackend::SetMasterVolume(float volume) {
    masterVolume = volume;
    calls.push_back({Call::MasterVolume, 0, {}, volume});
}

std::vector<std::string> RecordingAudioBackend::Started() const {
    std::vector<std::string> out;
    for (const Entry& e : calls)
        if (e.call == Call::Start) out.push_back(e.clip);
    return out;
}

size_t RecordingAudioBackend::Count(Call call) const {
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [call](const Entry& e) { return e.call == call; }));
}

}  // namespace spn
