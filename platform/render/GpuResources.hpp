#pragma once
#include <memory>

#include "engine/render/Mesh.hpp"
#include "engine/render/Texture.hpp"
#include "platform/gl/GlMesh.hpp"
#include "platform/gl/GlTexture.hpp"
#include "platform/render/GpuCache.hpp"

namespace spn {

// The GPU side of the assets the renderers use, shared by every pass.
class GpuResources {
public:
    GpuResources();

    // Current with the asset (uploaded again, in place, when its version moved on).
    const gl::GlMesh& MeshFor(const std::shared_ptr<Mesh>& mesh);
    // The texture, or plain white for none.
    const gl::GlTexture& TextureFor(const std::shared_ptr<Texture>& texture);
    const gl::GlTexture& White() const { return white_; }

    // Frees the copies of assets that no longer exist; cheap enough to run every few frames.
    void Sweep();

    const GpuCache<Mesh, gl::GlMesh>& meshes() const { return meshes_; }
    const GpuCache<Texture, gl::GlTexture>& textures() const { return textures_; }

private:
    GpuCache<Mesh, gl::GlMesh> meshes_;
    GpuCache<Texture, gl::GlTexture> textures_;
    gl::GlTexture white_;
};

}  // namespace spn
