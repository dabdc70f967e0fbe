#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.hpp"

namespace spn {

class World;
class Mesh;
class ParticleSystem;
class Renderer;
class ParticleSystemRenderer;

// What there is to draw this frame, read from the world once and shared by every camera.
struct FrameScene {
    // A mesh renderer's or a skinned mesh renderer's mesh.
    struct MeshItem {
        const Renderer* renderer = nullptr;
        std::shared_ptr<Mesh> mesh;
        glm::mat4 model{1.0f};
        glm::mat3 normalMatrix{1.0f};
        bool mirrored = false;  // negative scale turns the winding round
        Bounds bounds;
        int layer = 0;
        bool highlighted = false;
        glm::vec4 highlightColor{1.0f};
        // A skinned mesh's bone matrices, per joint of its skin, in `bones`; none otherwise.
        uint32_t firstBone = 0;
        uint32_t boneCount = 0;
    };
    struct ParticleItem {
        const ParticleSystemRenderer* renderer = nullptr;
        const ParticleSystem* system = nullptr;
        Bounds bounds;
        int layer = 0;
    };
    std::vector<MeshItem> meshes;
    std::vector<ParticleItem> particles;
    std::vector<glm::mat4> bones;

    // Reads the visible renderers of the world, in place of what was read before (the lists
    // keep their room from frame to frame).
    void Gather(World& world);
};

}  // namespace spn
