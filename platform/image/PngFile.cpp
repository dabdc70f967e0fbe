/*
 * Checks that an image's sizes and byte count agree, makes the parent folders and hands the pixels
 * to stb_image_write.
 */
#include "platform/image/PngFile.hpp"

#include <system_error>

#include <fmt/format.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/log/Log.hpp"

namespace spn {

bool WritePng(const std::filesystem::path& path, const Pixels& image) {
    const size_t expected =
        static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * static_cast<size_t>(image.channels);
    // The size tests come before the byte counts are compared, as a negative side would wrap in
    // the unsigned product. 4x2 pixels at 3 channels need exactly 24 bytes.
    if (image.width <= 0 || image.height <= 0 || image.channels < 1 || image.channels > 4 ||
        image.pixels.size() != expected) {
        LogError(fmt::format("screenshot: nothing to write to {} (image {}x{}, {} channels, {} bytes)", path.string(),
                             image.width, image.height, image.channels, image.pixels.size()));
        return false;
    }
    std::error_code ec;
    // With an error code nothing is thrown here: a folder that cannot be made shows as a failed
    // write below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const int stride = image.width * image.channels;
    if (stbi_write_png(path.string().c_str(), image.width, image.height, image.channels, image.pixels.data(), stride) ==
        0) {
        LogError(fmt::format("screenshot: cannot write {}", path.string()));
        return false;
    }
    return true;
}

}  // namespace spn
