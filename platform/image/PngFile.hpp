#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace spn {

// Pixels of an image, rows from the top down, `channels` bytes per pixel.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<uint8_t> pixels;
};

// Writes a PNG; creates missing parent folders. Logs and returns false on failure.
bool WritePng(const std::filesystem::path& path, const Image& image);

}  // namespace spn
