/*
 * Drives audio sources against a backend that records calls instead of making sound, so playback
 * can be checked without a device. A source asks the audio system for voices, the system advances
 * them as the World steps, and the tests read both the source's state and the recorded calls. Time
 * passes only through World steps, so positions and endings are predictable. The last test leaves
 * sources aside and loads clips from files written on the spot.
 */
#include "engine/audio/AudioSource.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"
#include "support/TempFolder.hpp"

namespace spn {
namespace {

using Call = RecordingAudioBackend::Call;

class AudioSourceTest : public ::testing::Test {
protected:
    // Activation is held while the fields are set, so the source wakes in ResumeActivation with
    // its clip and flags in place. Set after waking, playOnAwake would come too late.
    AudioSource& MakeSource(std::shared_ptr<AudioClip> clip, bool playOnAwake = true, bool loop = false) {
        world.SuspendActivation();
        GameObject& go = world.CreateObject("Speaker");
        auto& source = go.AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.playOnAwake = playOnAwake;
        source.loop = loop;
        world.ResumeActivation();
        return source;
    }
    void Run(float seconds) {
        // Adding 0.5 before the cut rounds to the nearest step count: 0.1 seconds gives 5 steps
        // and 7 seconds gives 350. Without it a quotient a hair under a whole number would lose a
        // step.
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) world.Step(0.02f);
    }

    // Must stay above the backend, whose initialiser uses it; members are initialised in the order
    // of declaration.
    World world;
    RecordingAudioBackend& backend = world.Get<AudioSystem>().recording();
    std::shared_ptr<AudioClip> music = AudioClip::Create("sounds/music.ogg", 3.0f);
    std::shared_ptr<AudioClip> click = AudioClip::Create("sounds/click.wav", 0.2f);
};

TEST_F(AudioSourceTest, PlayOnAwakeEndsAfterTheClip) {
    auto& source = MakeSource(click);
    // No step has run yet, so the sound starts as part of waking.
    EXPECT_EQ(backend.Started(), std::vector<std::string>{"sounds/click.wav"});
    EXPECT_TRUE(source.isPlaying());
    Run(0.1f);
    EXPECT_NEAR(source.time(), 0.1f, 1e-4f);
    // Brings the total to 0.22 seconds, just past the 0.2 of the clip, and the ended voice is
    // stopped on the backend once.
    Run(0.12f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(backend.Count(Call::Stop), 1u);
}

TEST_F(AudioSourceTest, LoopingAndUnknownLengthsPlayOn) {
    auto& looping = MakeSource(music, true, true);
    // Created without a length, so there is no end to reach and only Stop finishes it.
    auto& unknown = MakeSource(AudioClip::Create("sounds/engine.ogg"));
    Run(7.0f);
    EXPECT_TRUE(looping.isPlaying());
    // 7 seconds into a 3 second clip: 7 - 2 * 3 = 1.
    EXPECT_NEAR(looping.time(), 1.0f, 1e-3f);  // wrapped twice
    EXPECT_TRUE(unknown.isPlaying());
    unknown.Stop();
    EXPECT_FALSE(unknown.isPlaying());
    // Playing runs in real time: the time scale does not slow it.
    world.time.timeScale = 0;
    Run(1.0f);
    EXPECT_NEAR(looping.time(), 2.0f, 1e-3f);
}

TEST_F(AudioSourceTest, OneShotsAndStop) {
    auto& source = MakeSource(music, false);
    source.volume = 0.5f;
    EXPECT_FALSE(source.isPlaying());
    source.PlayOneShot(click, 0.5f);
    source.PlayOneShot(nullptr);  // nothing to play
    ASSERT_EQ(backend.Started(), std::vector<std::string>{"sounds/click.wav"});
    // The one-shot's scale is multiplied by the source's volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(backend.calls.back().value, 0.25f);
    EXPECT_TRUE(source.isPlaying());
    source.Play();  // the clip joins the one-shot
    Run(0.3f);      // the one-shot has ended, the clip plays on
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(world.Get<AudioSystem>().voices().size(), 1u);

    // "Stop whatever it plays, then play this once".
    source.PlayOneShot(click);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(world.Get<AudioSystem>().voices().empty());
    source.PlayOneShot(click);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, PauseMuteAndDisable) {
    auto& source = MakeSource(music);
    Run(1.0f);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // This second passes while paused and must not count, so the position is still 1.0 after
    // UnPause.
    Run(1.0f);
    source.UnPause();
    EXPECT_NEAR(source.time(), 1.0f, 1e-3f);
    EXPECT_EQ(backend.Count(Call::Pause), 1u);
    EXPECT_EQ(backend.Count(Call::Resume), 1u);

    source.mute = true;
    // The mute flag is a plain field, so the backend hears of it when the next step passes the
    // volume on.
    world.Step(0.02f);
    EXPECT_EQ(backend.calls.back().call, Call::SetVolume);
    EXPECT_FLOAT_EQ(backend.calls.back().value, 0.0f);

    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    source.SetEnabled(true);  // plays on awake again
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.0f, 1e-6f);
    world.Destroy(source.gameObject());
    world.Step(0.02f);
    EXPECT_TRUE(world.Get<AudioSystem>().voices().empty());
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverything) {
    auto& source = MakeSource(click);
    AudioListener::SetPause(world, true);
    EXPECT_TRUE(AudioListener::pause(world));
    EXPECT_TRUE(world.recordingPlatform().audioPaused);
    EXPECT_TRUE(backend.pausedAll);
    Run(1.0f);
    // Still playing, not a moment further on.
    EXPECT_TRUE(source.isPlaying());
    // A global pause differs from Pause on the source: the source goes on reporting that it plays
    // while its position stands still.
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    AudioListener::SetPause(world, false);
    EXPECT_FALSE(backend.pausedAll);
    Run(0.3f);
    EXPECT_FALSE(source.isPlaying());

    // Whoever sets the platform's pause, the sound follows it.
    world.recordingPlatform().audioPaused = true;
    world.Step(0.02f);
    EXPECT_TRUE(backend.pausedAll);

    // Out-of-range volumes are clamped, here from 2 down to 1, not refused.
    AudioListener::SetVolume(world, 2.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(world), 1.0f);
    AudioListener::SetVolume(world, 0.3f);
    EXPECT_FLOAT_EQ(backend.masterVolume, 0.3f);
}

TEST(AudioClipTest, LoadsByPathWithTheWavLength) {
    test::TempFolder folder;
    // One second of 8 kHz mono 16-bit sound.
    {
        // The stream lives in this inner block so that the file is flushed and closed before the
        // cache reads it.
        std::ofstream out(folder.path / "beep.wav", std::ios::binary);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own 8 byte header: 4 for "WAVE", 24 for the format chunk
        // and 8 for the data header make 36, plus the samples.
        u32(36 + 16000);
        out.write("WAVEfmt ", 8);
        // The format chunk is 16 bytes: PCM, one channel, 8000 samples a second, 16000 bytes a
        // second, 2 bytes a frame, 16 bits a sample. The length follows as 16000 data bytes /
        // 16000 a second = 1 second.
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(16000);
        const std::string silence(16000, '\0');
        out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
        std::ofstream(folder.path / "broken.wav") << "not a wave";
        std::ofstream(folder.path / "song.ogg") << "OggS";
    }
    World world;
    auto& assets = world.Get<AssetCache>();
    assets.SetRoot(folder.path);
    auto beep = assets.Load<AudioClip>("beep.wav");
    ASSERT_TRUE(beep);
    EXPECT_FLOAT_EQ(beep->length, 1.0f);
    EXPECT_EQ(beep->frequency, 8000);
    EXPECT_EQ(beep->file, folder.path / "beep.wav");
    auto song = assets.Load<AudioClip>("song.ogg");
    ASSERT_TRUE(song);
    EXPECT_FLOAT_EQ(song->length, 0.0f);  // left to a decoder
    EXPECT_EQ(assets.Load<AudioClip>("broken.wav"), nullptr);
}

}  // namespace
}  // namespace spn
