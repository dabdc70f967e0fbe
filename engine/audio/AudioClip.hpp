#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Asset.hpp"

namespace spn {

// A sound file (.wav or .ogg) by path. The engine does not decode it: the platform's audio
// backend opens `file`. `length` is 0 while unknown; it is read from a WAV header at load,
// and a backend that decodes may fill it. A known length ends non-looping playback.
class AudioClip : public Asset {
public:
    std::filesystem::path file;  // where the backend finds the sound
    float length = 0.0f;         // seconds; 0 = unknown
    int frequency = 0;           // samples per second, 0 = unknown
    int channels = 0;            // 0 = unknown

    static std::shared_ptr<AudioClip> Create(std::string path, float lengthSeconds = 0.0f);
};

// Fills length, frequency and channels from a WAV file's header; false (and nothing
// changed) when the file is not a readable WAV.
bool ReadWavInfo(const std::filesystem::path& file, AudioClip& clip);

}  // namespace spn
