/*
 * Makes clips from sound files without decoding them. The registered loader goes by the extension,
 * and for a .wav it also walks the header chunks to learn length, rate and channels. Other formats
 * keep zeros there, so their length stays unknown after loading.
 */
#include "engine/audio/AudioClip.hpp"

#include <array>
#include <cctype>
#include <cstring>
#include <fstream>

#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"

namespace spn {

std::shared_ptr<AudioClip> AudioClip::Create(std::string clipPath, float lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    // Copied before the move below, which leaves clipPath with unspecified contents.
    clip->file = clipPath;
    clip->path = std::move(clipPath);
    clip->length = lengthSeconds;
    return clip;
}

namespace {

// Assembles little-endian bytes whatever the host's byte order: hex 10 27 00 00 gives 10000.
// Widening before the shift keeps a high top byte out of a signed int's sign bit.
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

bool ReadWavInfo(const std::filesystem::path& file, AudioClip& clip) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return false;
    if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) return false;
    uint32_t byteRate = 0;
    uint16_t channels = 0;
    uint32_t frequency = 0;
    // Walk the chunks: "fmt " gives the rate, "data" the size; anything else is skipped.
    for (int guard = 0; guard < 64; ++guard) {
        std::array<unsigned char, 8> header{};
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
        const uint32_t size = U32(header.data() + 4);
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            std::array<unsigned char, 16> fmt{};
            if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return false;
            channels = U16(fmt.data() + 2);
            frequency = U32(fmt.data() + 4);
            byteRate = U32(fmt.data() + 8);
            // Skips the rest of a longer chunk and the pad byte that follows an odd size: an
            // 18-byte chunk has 2 bytes left, a 17-byte one has 1 plus the pad.
            in.seekg(static_cast<std::streamoff>(size - fmt.size() + (size & 1u)), std::ios::cur);
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            // The rate is the divisor below, so a data chunk met before the format chunk, or a
            // rate of zero, fails the read.
            if (byteRate == 0) return false;
            // For example, 352800 bytes at 176400 bytes per second give 2 seconds.
            clip.length = static_cast<float>(static_cast<double>(size) / byteRate);
            clip.frequency = static_cast<int>(frequency);
            clip.channels = channels;
            return true;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
        }
    }
    return false;
}

}  // namespace spn

// The file stays undecoded; a WAV header gives the length at once.
SPN_REGISTER_ASSET_LOADER(spn::AudioClip, [](spn::AssetLoad& load) -> std::shared_ptr<spn::AudioClip> {
    std::string ext = load.file().extension().string();
    // Lets .WAV pass as .wav; the unsigned char step is needed because tolower is undefined for
    // most negative values.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".wav" && ext != ".ogg" && ext != ".mp3") {
        load.Fail("a sound is a .wav, .ogg or .mp3 file");
        return nullptr;
    }
    auto clip = std::make_shared<spn::AudioClip>();
    clip->file = load.file();
    if (ext == ".wav" && !spn::ReadWavInfo(load.file(), *clip)) {
        load.Fail("not a readable WAV file");
        return nullptr;
    }
    return clip;
})
