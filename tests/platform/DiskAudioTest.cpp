// Sound really played: the gameplay scene in a window with SDL's disk audio driver, which writes
// what the mixer outputs to a file of raw samples (16-bit stereo, as the mixer opens the device)
// in real time.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "platform/audio/MixerAudioBackend.hpp"
#include "support/TempFolder.hpp"
#include "tests/platform/VirtualDisplay.hpp"
#include "tests/platform/WindowTestScene.hpp"

namespace spn::test {
namespace {

// SDL reads its audio driver and the disk driver's file from the environment as sound starts.
class DiskAudio {
public:
    explicit DiskAudio(const std::filesystem::path& file) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskAudio() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

// Frames of the world, drawn and shown, for this long of real time: the device plays meanwhile.
void RunFor(World& world, WindowHost& host, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        host.BeginFrame(world);
        world.Step(host.FrameSeconds());
        host.EndFrame(world);
    }
}

// The samples written so far, from `from` on.
std::vector<int16_t> SamplesFrom(const std::filesystem::path& file, size_t from) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from * sizeof(int16_t)));
    std::vector<int16_t> samples;
    int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    return samples;
}

size_t SampleCount(const std::filesystem::path& file) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<size_t>(bytes / sizeof(int16_t));
}

double Rms(const std::vector<int16_t>& samples) {
    double sum = 0.0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(DiskAudio, TheWorkshopIsHeardUntilTheSoundSwitchMutesIt) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    TempFolder folder;
    const std::filesystem::path file = folder.path / "heard.raw";
    DiskAudio driver(file);
    World world;
    auto host = OpenTestWindow(world);
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->audio() && host->audio()->hasDevice()) << "the disk driver opened no device";
    world.Get<AssetCache>().SetRoot(SPN_ASSET_DIR);
    world.prefs().SetInt("Activity", 2);  // a level without the opening cutscene, still a stand-in job
    ASSERT_TRUE(world.Get<SceneManager>().LoadScene("Gameplay"));

    // The ambience loops from the start.
    RunFor(world, *host, 1.0);
    const size_t playing = SampleCount(file);
    ASSERT_GT(playing, 44100u) << "the device wrote under half a second in a second";
    const std::vector<int16_t> heard = SamplesFrom(file, playing / 2);
    EXPECT_GT(Rms(heard), 100.0) << "half a second of the ambience is near silence";

    // Switched off: once the buffers already mixed have gone out, every sample is zero, and
    // sounds started meanwhile (the click and the stings of a finished job) are held too.
    AudioListener::SetPause(world, true);
    RunFor(world, *host, 0.3);
    GameObject* finish = world.FindByPath("HUD/Indicators/Jobs/FinishJob3");
    ASSERT_TRUE(finish && finish->GetComponent<Button>());
    finish->GetComponent<Button>()->Press();
    const size_t muted = SampleCount(file);
    RunFor(world, *host, 0.7);
    const std::vector<int16_t> after = SamplesFrom(file, muted);
    EXPECT_GT(after.size(), 44100u);
    EXPECT_EQ(Peak(after), 0);
    host->Close(world);
}

}  // namespace
}  // namespace spn::test
