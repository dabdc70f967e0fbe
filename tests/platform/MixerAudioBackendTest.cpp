/*
 * Runs the mixer backend on SDL's dummy driver, and once on a driver name that does not exist, and
 * checks what it says about its voices. A test sets the driver variable before it constructs the
 * backend, since a later change would miss the start. The guard is declared first and so destroyed
 * last, after the backend. Voices go by number, and results are read through the backend's queries
 * and the captured log.
 */
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/log/Log.hpp"
#include "platform/audio/MixerAudioBackend.hpp"
#include "support/TempFolder.hpp"

namespace spn {
namespace {

// SDL picks its audio driver from the environment when the backend starts.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

// One second of 16-bit stereo silence.
std::filesystem::path WriteWav(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "hum.wav";
    // A sample frame is two channels of two bytes, so one second takes 44100 * 4 = 176400 bytes.
    const uint32_t rate = 44100, bytes = rate * 4;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data
    // chunk's header make 36, then the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    const std::vector<char> silence(bytes, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
    return file;
}

TEST(MixerAudioBackend, WithoutAnAudioDeviceCarriesOnSilentlyAfterOneLine) {
    LogToStderr(false);
    AudioDriver driver("no-such-driver");
    // The capture must be in place before the backend is built, because the line it counts comes
    // during construction.
    LogCapture log;
    MixerAudioBackend backend;
    EXPECT_FALSE(backend.hasDevice());
    EXPECT_EQ(log.Count("sound: no audio device"), 1u);
    auto clip = AudioClip::Create("music.ogg", 3.0f);
    VoiceStart start;
    start.clip = clip.get();
    start.loop = true;
    backend.Start(1, start);
    backend.SetPausedAll(true);
    backend.SetVolume(1, 0.5f);
    backend.Stop(1);
    EXPECT_FALSE(backend.Finished(1));  // the engine's clock decides
    // With no text given the count covers the whole log, so the four calls above added no line of
    // their own.
    EXPECT_EQ(log.Count(), 1u);
    LogToStderr(true);
}

TEST(MixerAudioBackend, EitherPauseHoldsEveryVoiceAndAVoicePausedOnItsOwnStaysPaused) {
    AudioDriver driver("dummy");
    test::TempFolder folder;
    auto clip = AudioClip::Create(WriteWav(folder.path).string(), 1.0f);
    MixerAudioBackend backend;
    ASSERT_TRUE(backend.hasDevice());
    VoiceStart start;
    start.clip = clip.get();
    start.loop = true;
    backend.Start(1, start);
    backend.Start(2, start);
    EXPECT_TRUE(backend.Sounding(1));

    backend.SetPausedAll(true);  // the game's sound switch
    EXPECT_FALSE(backend.Sounding(1));
    // Voice 2 gets its own pause while the common one already holds it, so lifting the common
    // pause must free voice 1 alone.
    backend.Pause(2);
    backend.SetPausedAll(false);
    EXPECT_TRUE(backend.Sounding(1));
    EXPECT_FALSE(backend.Sounding(2));
    backend.Resume(2);
    EXPECT_TRUE(backend.Sounding(2));

    backend.SetBackgrounded(true);  // the window went away
    EXPECT_FALSE(backend.Sounding(1));
    // The two common holds overlap here: the sound switch goes off while the window is away, so
    // coming back lifts only one of them.
    backend.SetPausedAll(true);
    backend.SetBackgrounded(false);
    EXPECT_FALSE(backend.Sounding(1));  // still switched off by the game
    backend.SetPausedAll(false);
    EXPECT_TRUE(backend.Sounding(1));

    backend.Stop(1);
    EXPECT_FALSE(backend.Sounding(1));
    EXPECT_TRUE(backend.Sounding(2));
}

TEST(MixerAudioBackend, AFileThatCannotPlayIsReportedOnce) {
    LogToStderr(false);
    AudioDriver driver("dummy");
    MixerAudioBackend backend;
    ASSERT_TRUE(backend.hasDevice());
    LogCapture log;
    auto clip = AudioClip::Create("/nowhere/engine.wav", 1.0f);
    VoiceStart start;
    start.clip = clip.get();
    backend.Start(1, start);
    // A second voice on the same clip fails too, yet the count below stays at 1: the report is
    // made per file, not per voice.
    backend.Start(2, start);
    EXPECT_FALSE(backend.Sounding(1));
    EXPECT_EQ(log.Count("sound: cannot play /nowhere/engine.wav"), 1u);
    LogToStderr(true);
}

}  // namespace
}  // namespace spn
