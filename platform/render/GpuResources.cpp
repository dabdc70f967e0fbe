/*
 * Hands the passes GPU meshes and textures through two caches that upload on demand, with a white
 * pixel standing in for a texture that has nothing usable.
 */
#include "platform/render/GpuResources.hpp"

#include <cstdint>

namespace spn {

GpuResources::GpuResources() {
    const uint8_t white[4] = {255, 255, 255, 255};
    // White leaves a shader's product of colour and texel unchanged, so untextured things can use
    // the same shader.
    white_.Upload(1, 1, white, false, true);
}

const gl::GlMesh& GpuResources::MeshFor(const std::shared_ptr<Mesh>& mesh) {
    return meshes_.Get(mesh, [](gl::GlMesh& gpu, const Mesh& source) { gpu.Upload(source); });
}

const gl::GlTexture& GpuResources::TextureFor(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0) return white_;
    // Four bytes a pixel: 2x2 needs 16. With fewer, the upload would read past the end.
    const size_t expected = static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4;
    if (texture->pixels.size() < expected) return white_;
    gl::GlTexture& gpu = textures_.Get(texture, [](gl::GlTexture& out, const Texture& source) {
        out.Upload(source.width, source.height, source.pixels.data(), source.filter == TextureFilter::Bilinear,
                   source.wrap == TextureWrap::Repeat);
    });
    return gpu.IsValid() ? gpu : white_;
}

void GpuResources::Sweep() {
    meshes_.Sweep();
    textures_.Sweep();
}

}  // namespace spn
