/*
 * Sets the camera and fog uniforms once, then sends the camera's solid draws and after them its
 * blended ones through the same loop. Each draw sets its transform and material, while lights and
 * bones are sent only when they differ from the last ones. What was last sent is remembered within
 * one Draw call only, so each call starts by sending lights and the skin flag afresh.
 */
#include "platform/render/MeshPass.hpp"

#include <algorithm>
#include <span>

#include "engine/render/DrawList.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "platform/render/GpuResources.hpp"
#include "platform/render/RenderStats.hpp"
#include "platform/render/Shaders.hpp"

namespace spn {

MeshPass::MeshPass() : program_("lit", shaders::kLitVertex, shaders::kLitFragment) {}

void MeshPass::Draw(const DrawList& list, const CameraPass& pass, GpuResources& gpu, RenderStats& stats) {
    if (!program_.IsValid()) return;
    const CameraView& view = pass.view;
    const SceneLighting& lighting = list.lighting();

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
        const int mask = lighting.LightsOn(layer);
        // Mask 0 is a valid answer, hence the separate flag: without it, a first object that no
        // light reaches would keep the light count of an earlier Draw, since a program remembers
        // its uniforms.
        if (lightsSet && mask == boundLightMask) return;
        lightsSet = true;
        boundLightMask = mask;
        glm::vec3 directions[SceneLighting::kMaxLights];
        glm::vec3 colours[SceneLighting::kMaxLights];
        int count = 0;
        for (size_t i = 0; i < lighting.directional.size(); ++i) {
            // Selected lights are packed to the front, as the shader reads the first uLightCount
            // slots: mask 5 (lights 0 and 2) fills slots 0 and 1.
            if ((mask & (1 << i)) == 0) continue;
            directions[count] = lighting.directional[i].direction;
            colours[count] = lighting.directional[i].color;
            ++count;
        }
        program_.Set("uLightCount", count);
        if (count > 0) {
            glUniform3fv(program_.Uniform("uLightDirection"), count, &directions[0].x);
            glUniform3fv(program_.Uniform("uLightColor"), count, &colours[0].x);
        }
    };
    program_.Set("uAmbient", lighting.ambient);

    // Bones go up once per skinned renderer, whatever its number of submeshes.
    const FrameScene::MeshItem* bonesOf = nullptr;
    // Neither 0 nor 1, so the first draw sets uSkinned whatever it needs.
    int skinnedSet = -1;
    auto setSkin = [&](const FrameScene::MeshItem& item, const gl::GlMesh& mesh) {
        const auto bones = list.Bones(item);
        const int skinned = mesh.skinned() && !bones.empty() ? 1 : 0;
        if (skinned != skinnedSet) program_.Set("uSkinned", skinned);
        skinnedSet = skinned;
        // Compares items, not meshes: two renderers may share a mesh yet stand in different poses.
        if (skinned && bonesOf != &item) {
            program_.Set("uBones", bones.first(std::min<size_t>(bones.size(), MeshSkin::kMaxJoints)));
            bonesOf = &item;
        }
    };

    auto drawRun = [&](std::span<const MeshDraw> draws, bool blendedRun) {
        const gl::GlMesh* boundMesh = nullptr;
        for (const MeshDraw& d : draws) {
            const Material& m = *d.material;
            const gl::GlMesh& mesh = gpu.MeshFor(d.item->mesh);
            if (!mesh.IsValid()) continue;
            if (blendedRun) {
                if (m.renderMode == RenderMode::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            // A mirroring transform turns the winding round; without the switch, culling would
            // drop the faces turned to the camera and keep the far ones.
            glFrontFace(d.item->mirrored ? GL_CCW : GL_CW);
            setLights(d.item->layer);
            setSkin(*d.item, mesh);
            program_.Set("uModel", d.item->model);
            program_.Set("uNormalMatrix", d.item->normalMatrix);
            program_.Set("uColor", m.color);
            program_.Set("uTextureST", glm::vec4(m.textureScale, m.textureOffset));
            program_.Set("uEmission", glm::vec3(m.GetColor("emission", glm::vec4(0.0f))));
            program_.Set("uUnlit", m.unlit ? 1 : 0);
            // The shader discards alpha below the cutoff; -1 lets any alpha from 0 up through.
            program_.Set("uCutoff", m.renderMode == RenderMode::Cutout ? m.cutoff : -1.0f);
            gpu.TextureFor(*d.texture).Bind(0);
            if (&mesh != boundMesh) {
                mesh.Bind();
                boundMesh = &mesh;
            }
            stats.triangles += mesh.DrawRun(d.subMesh);
            ++stats.meshDraws;
        }
    };

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawRun(list.Solid(pass), false);
    if (const auto blended = list.Blended(pass); !blended.empty()) {
        glEnable(GL_BLEND);
        // The depth test stays on, so solid things still hide blended ones behind them, while
        // blended surfaces do not hide each other.
        glDepthMask(GL_FALSE);
        drawRun(blended, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    // Back to the unmirrored winding, as the last draw may have been a mirrored one.
    glFrontFace(GL_CW);
}

}  // namespace spn
