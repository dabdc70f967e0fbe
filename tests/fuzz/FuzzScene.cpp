// The scene loader over a running scene: each input is a scene file.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "RunningScene.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static spn::fuzz::RunningScene running;
    const std::filesystem::path file = running.Scratch("input.json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (running.world.Get<spn::SceneManager>().LoadSceneFile(file)) {
        running.world.Step(0.02f);  // a scene that loads must also run
        running.Reload();
    } else {
        running.ExpectUntouched();
    }
    return 0;
}
