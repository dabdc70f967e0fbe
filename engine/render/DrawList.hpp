#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/CameraView.hpp"
#include "engine/render/FrameScene.hpp"
#include "engine/render/ParticleBillboards.hpp"
#include "engine/render/SceneLighting.hpp"

namespace spn {

class Material;
class Texture;
class World;

// One submesh of a mesh renderer with the material of its slot, and the texture drawn: the
// material's, else the one the model's file gives the submesh (null: plain white).
struct MeshDraw {
    const FrameScene::MeshItem* item = nullptr;
    const Material* material = nullptr;
    const std::shared_ptr<Texture>* texture = nullptr;  // never null; points at an empty one for none
    int subMesh = 0;
    float depth = 0.0f;  // of the renderer's box centre, along the camera's forward axis
};

// The particles of one system as one camera sees them, tinted by the material of slot 0.
struct ParticleDraw {
    const Material* material = nullptr;  // none: untextured and white
    bool additive = false;               // added light; otherwise blended over what is there
    uint32_t firstVertex = 0;            // into DrawList::Vertices
    uint32_t vertexCount = 0;
    int particles = 0;
};

// A run of a camera's entries in one of the list's arrays.
struct DrawRange {
    uint32_t first = 0;
    uint32_t count = 0;
};

// What one camera draws into its viewport, in this order: the clear, the solid surfaces,
// the blended ones, the particles, the outlines.
struct CameraPass {
    CameraView view;
    bool clearColor = false;  // paint `background` first
    bool clearDepth = false;
    glm::vec3 background{0.0f};
    DrawRange solid;      // opaque and cutout submeshes, front to back
    DrawRange blended;    // transparent and additive submeshes, back to front
    DrawRange particles;  // systems, farthest first
    DrawRange outlines;   // highlighted mesh renderers
};

// Everything the renderer decides about a frame's 3D view, without GL: every enabled camera
// in depth order (skipping those with an empty viewport), its clear, and per camera what
// passes its culling mask, layer distances and frustum, in drawing order, with particle
// billboards placed and the highlighted renderers to outline. The platform turns it into
// draw calls; tests read it without a window. Pointers in it hold until the next Build.
class DrawList {
public:
    // Reads the world anew; the arrays keep their room from frame to frame.
    void Build(World& world);

    const std::vector<CameraPass>& cameras() const { return cameras_; }
    std::span<const MeshDraw> Solid(const CameraPass& pass) const { return Slice(solid_, pass.solid); }
    std::span<const MeshDraw> Blended(const CameraPass& pass) const { return Slice(blended_, pass.blended); }
    std::span<const ParticleDraw> Particles(const CameraPass& pass) const { return Slice(particles_, pass.particles); }
    std::span<const FrameScene::MeshItem* const> Outlines(const CameraPass& pass) const {
        return Slice(outlines_, pass.outlines);
    }
    std::span<const BillboardVertex> Vertices(const ParticleDraw& draw) const {
        return Slice(vertices_, {draw.firstVertex, draw.vertexCount});
    }
    // A skinned mesh's bone matrices (see SkinnedMeshRenderer); empty for others.
    std::span<const glm::mat4> Bones(const FrameScene::MeshItem& item) const {
        return Slice(scene_.bones, {item.firstBone, item.boneCount});
    }

    const FrameScene& scene() const { return scene_; }
    const SceneLighting& lighting() const { return lighting_; }
    // Mesh renderers a camera skipped (mask, layer distance, frustum), over every camera.
    int culled() const { return culled_; }

private:
    template <class T>
    static std::span<const T> Slice(const std::vector<T>& all, DrawRange range) {
        return std::span<const T>(all).subspan(range.first, range.count);
    }
    void AddMeshes(CameraPass& pass);
    void AddParticles(CameraPass& pass);
    void AddOutlines(CameraPass& pass);

    FrameScene scene_;
    SceneLighting lighting_;
    std::vector<CameraPass> cameras_;
    std::vector<MeshDraw> solid_;
    std::vector<MeshDraw> blended_;
    std::vector<ParticleDraw> particles_;
    std::vector<BillboardVertex> vertices_;
    std::vector<const FrameScene::MeshItem*> outlines_;
    std::vector<const FrameScene::ParticleItem*> visibleParticles_;
    ParticleBillboards billboards_;
    int culled_ = 0;
};

}  // namespace spn
