#include "engine/render/FrameScene.hpp"

#include "engine/core/World.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleSystemRenderer.hpp"
#include "engine/render/Highlight.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace spn {

void FrameScene::Gather(World& world) {
    meshes.clear();
    particles.clear();
    for (const Renderer* renderer : world.FindAll<Renderer>()) {
        if (!renderer->isVisible()) continue;
        const GameObject& object = renderer->gameObject();
        if (const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(renderer)) {
            const MeshFilter* filter = object.GetComponent<MeshFilter>();
            if (!filter || !filter->mesh || filter->mesh->indices.empty()) continue;
            MeshItem item;
            item.renderer = meshRenderer;
            item.mesh = filter->mesh;
            item.model = renderer->transform().LocalToWorldMatrix();
            const glm::mat3 linear(item.model);
            item.mirrored = glm::determinant(linear) < 0.0f;
            item.normalMatrix = glm::transpose(glm::inverse(linear));
            item.bounds = filter->mesh->bounds.Transformed(item.model);
            item.layer = object.layer();
            const HighlightState highlight = HighlightOf(*renderer);
            item.highlighted = highlight.on;
            item.highlightColor = highlight.color;
            meshes.push_back(std::move(item));
        } else if (const auto* particleRenderer = dynamic_cast<const ParticleSystemRenderer*>(renderer)) {
            const ParticleSystem* system = particleRenderer->particleSystem();
            if (!system || system->particleCount() == 0) continue;
            particles.push_back({particleRenderer, system, particleRenderer->WorldBounds(), object.layer()});
        }
    }
}

}  // namespace spn
