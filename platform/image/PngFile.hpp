#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace spn {

// The pixels of a picture, `channels` bytes each; rows from the top down, as image files keep
// them, unless the maker says otherwise.
struct Pixels {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<uint8_t> pixels;
};

// Writes a PNG; creates missing parent folders. Logs and returns false on failure.
bool WritePng(const std::filesystem::path& path, const Pixels& image);

}  // namespace spn
