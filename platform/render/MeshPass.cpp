#include "platform/render/MeshPass.hpp"

#include <algorithm>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "platform/render/CameraView.hpp"
#include "platform/render/FrameScene.hpp"
#include "platform/render/GpuResources.hpp"
#include "platform/render/RenderStats.hpp"
#include "platform/render/SceneLighting.hpp"
#include "platform/render/Shaders.hpp"

namespace spn {

namespace {

struct Draw {
    const FrameScene::MeshItem* item;
    const Material* material;
    std::shared_ptr<Texture> texture;
    int subMesh;
    float depth;
};

bool IsBlended(RenderMode mode) { return mode == RenderMode::Transparent || mode == RenderMode::Additive; }

}  // namespace

MeshPass::MeshPass() : program_("lit", shaders::kLitVertex, shaders::kLitFragment) {}

void MeshPass::Draw(const CameraView& view, const FrameScene& scene, const SceneLighting& lighting, GpuResources& gpu,
                    RenderStats& stats) {
    if (!program_.IsValid()) return;
    std::vector<struct Draw> solid;
    std::vector<struct Draw> blended;
    for (const FrameScene::MeshItem& item : scene.meshes) {
        if (!view.Draws(item.layer, item.bounds)) {
            ++stats.culled;
            continue;
        }
        const float depth = view.Depth(item.bounds.center);
        const int subMeshes = std::max(1, item.mesh->subMeshCount());
        const auto& slots = item.renderer->materials;
        for (int i = 0; i < subMeshes && i < static_cast<int>(slots.size()); ++i) {
            const Material* material = slots[static_cast<size_t>(i)].get();
            if (!material) continue;
            (IsBlended(material->renderMode) ? blended : solid)
                .push_back({&item, material, material->mainTexture, i, depth});
        }
    }
    std::stable_sort(solid.begin(), solid.end(), [](const auto& a, const auto& b) { return a.depth < b.depth; });
    std::stable_sort(blended.begin(), blended.end(), [](const auto& a, const auto& b) { return a.depth > b.depth; });

    program_.Use();
    program_.Set("uViewProjection", view.viewProjection);
    program_.Set("uTexture", 0);
    program_.Set("uCameraPosition", view.position);
    program_.Set("uFog", glm::vec4(lighting.fogStart, lighting.fogEnd, lighting.fog ? 1.0f : 0.0f, 0.0f));
    program_.Set("uFogColor", lighting.fogColor);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    int boundLightMask = 0;
    bool lightsSet = false;
    auto setLights = [&](int layer) {
        // Lights skip layers outside their own mask.
        const int bit = 1 << layer;
        int mask = 0;
        glm::vec3 directions[shaders::kMaxLights];
        glm::vec3 colours[shaders::kMaxLights];
        int count = 0;
        for (size_t i = 0; i < lighting.directional.size(); ++i) {
            const auto& light = lighting.directional[i];
            if ((light.cullingMask & bit) == 0) continue;
            mask |= 1 << i;
            directions[count] = light.direction;
            colours[count] = light.color;
            ++count;
        }
        if (lightsSet && mask == boundLightMask) return;
        lightsSet = true;
        boundLightMask = mask;
        program_.Set("uLightCount", count);
        if (count > 0) {
            glUniform3fv(program_.Uniform("uLightDirection"), count, &directions[0].x);
            glUniform3fv(program_.Uniform("uLightColor"), count, &colours[0].x);
        }
    };
    program_.Set("uAmbient", lighting.ambient);

    auto drawList = [&](const std::vector<struct Draw>& draws, bool blendedList) {
        const gl::GlMesh* boundMesh = nullptr;
        for (const struct Draw& d : draws) {
            const Material& m = *d.material;
            const gl::GlMesh& mesh = gpu.MeshFor(d.item->mesh);
            if (!mesh.IsValid()) continue;
            if (blendedList) {
                if (m.renderMode == RenderMode::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            glFrontFace(d.item->mirrored ? GL_CCW : GL_CW);
            setLights(d.item->layer);
            program_.Set("uModel", d.item->model);
            program_.Set("uNormalMatrix", d.item->normalMatrix);
            program_.Set("uColor", m.color);
            program_.Set("uTextureST", glm::vec4(m.textureScale, m.textureOffset));
            program_.Set("uEmission", glm::vec3(m.GetColor("emission", glm::vec4(0.0f))));
            program_.Set("uUnlit", m.unlit ? 1 : 0);
            program_.Set("uCutoff", m.renderMode == RenderMode::Cutout ? m.cutoff : -1.0f);
            gpu.TextureFor(d.texture).Bind(0);
            if (&mesh != boundMesh) {
                mesh.Bind();
                boundMesh = &mesh;
            }
            mesh.DrawRun(d.subMesh);
            ++stats.meshDraws;
        }
    };

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawList(solid, false);
    if (!blended.empty()) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        drawList(blended, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glFrontFace(GL_CW);
}

}  // namespace spn
