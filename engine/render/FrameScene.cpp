/*
 * Flattens the world's visible renderers into lists that drawing can read. Gather takes each
 * renderer, branches on its concrete type and copies its matrices, bounds, layer and highlight
 * into an item, so later changes to these show only after the next Gather. Skinned meshes append
 * their joint matrices to one shared array and address their part by offset and count. Items keep
 * plain pointers to renderers and particle systems, which must outlive the use of the lists.
 */
#include "engine/render/FrameScene.hpp"

#include "engine/core/World.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleSystemRenderer.hpp"
#include "engine/render/Highlight.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"

namespace spn {

namespace {

FrameScene::MeshItem MeshItemOf(const Renderer& renderer, std::shared_ptr<Mesh> mesh) {
    FrameScene::MeshItem item;
    item.renderer = &renderer;
    item.model = renderer.transform().LocalToWorldMatrix();
    const glm::mat3 linear(item.model);
    item.mirrored = glm::determinant(linear) < 0.0f;
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a scale
    // of (2, 1, 1) gives (0.5, 1, 1).
    item.normalMatrix = glm::transpose(glm::inverse(linear));
    item.bounds = mesh->bounds.Transformed(item.model);
    // Moved only after the bounds were read through it.
    item.mesh = std::move(mesh);
    item.layer = renderer.gameObject().layer();
    const HighlightState highlight = HighlightOf(renderer);
    item.highlighted = highlight.on;
    item.highlightColor = highlight.color;
    return item;
}

}  // namespace

void FrameScene::Gather(World& world) {
    meshes.clear();
    particles.clear();
    bones.clear();
    for (const Renderer* renderer : world.FindAll<Renderer>()) {
        if (!renderer->isVisible()) continue;
        const GameObject& object = renderer->gameObject();
        if (dynamic_cast<const MeshRenderer*>(renderer)) {
            const MeshFilter* filter = object.GetComponent<MeshFilter>();
            if (!filter || !filter->mesh || filter->mesh->indices.empty()) continue;
            meshes.push_back(MeshItemOf(*renderer, filter->mesh));
        } else if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer)) {
            if (!skinned->sharedMesh || skinned->sharedMesh->indices.empty()) continue;
            MeshItem item = MeshItemOf(*renderer, skinned->sharedMesh);
            item.firstBone = static_cast<uint32_t>(bones.size());
            skinned->AppendBoneMatrices(bones);
            item.boneCount = static_cast<uint32_t>(bones.size()) - item.firstBone;
            // Replaces the box MeshItemOf derived from the transform alone with one for the
            // current pose. The span is taken after the append, which may have moved the storage
            // of `bones`.
            item.bounds = skinned->BoundsOf(std::span<const glm::mat4>(bones).subspan(item.firstBone, item.boneCount));
            meshes.push_back(std::move(item));
        } else if (const auto* particleRenderer = dynamic_cast<const ParticleSystemRenderer*>(renderer)) {
            const ParticleSystem* system = particleRenderer->particleSystem();
            if (!system || system->particleCount() == 0) continue;
            particles.push_back({particleRenderer, system, particleRenderer->WorldBounds(), object.layer()});
        }
    }
}

}  // namespace spn
