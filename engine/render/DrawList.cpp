/*
 * Builds a frame's draw lists from one gathering of the scene, shared by all cameras. Each camera
 * in drawing order gets a view and clear settings, then appends its meshes, particles and outlines
 * to common arrays. A pass stores only index ranges into those arrays, so the vectors may grow
 * while later cameras are added. Draws point back into the gathered scene, which therefore has to
 * be filled before the camera loop and left alone afterwards.
 */
#include "engine/render/DrawList.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/particles/ParticleSystemRenderer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace spn {

namespace {

bool IsBlended(RenderMode mode) { return mode == RenderMode::Transparent || mode == RenderMode::Additive; }

uint32_t SizeOf(const auto& items) { return static_cast<uint32_t>(items.size()); }

// Lives as long as the program, so TextureOf can hand out its address when there is no texture.
const std::shared_ptr<Texture> kNoTexture;

// The material's texture, else the submesh's own.
const std::shared_ptr<Texture>* TextureOf(const Material& material, const Mesh& mesh, int subMesh) {
    if (material.mainTexture) return &material.mainTexture;
    // AddMeshes asks for submesh 0 even when the mesh has none, so the index is checked before
    // use.
    if (subMesh < mesh.subMeshCount()) {
        const std::shared_ptr<Texture>& own = mesh.subMeshes[static_cast<size_t>(subMesh)].baseColorTexture;
        if (own) return &own;
    }
    return &kNoTexture;
}

}  // namespace

void DrawList::Build(World& world) {
    cameras_.clear();
    solid_.clear();
    blended_.clear();
    particles_.clear();
    vertices_.clear();
    outlines_.clear();
    culled_ = 0;

    scene_.Gather(world);
    lighting_ = SceneLighting::Of(world);
    for (const Camera* camera : Camera::AllCameras(world)) {
        CameraPass pass;
        pass.view = CameraView::Of(*camera);
        // Skipped before any draws are added; an empty viewport leaves no pass and does not count
        // towards culled_.
        if (pass.view.viewport.z <= 0 || pass.view.viewport.w <= 0) continue;
        switch (camera->clearFlags) {
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor:
                pass.clearColor = true;
                pass.clearDepth = true;
                pass.background = glm::vec3(camera->backgroundColor);
                break;
            case CameraClearFlags::Depth:
                pass.clearDepth = true;
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        AddMeshes(pass);
        AddParticles(pass);
        AddOutlines(pass);
        cameras_.push_back(pass);
    }
}

void DrawList::AddMeshes(CameraPass& pass) {
    const CameraView& view = pass.view;
    // Earlier cameras' draws already fill the front of the arrays, so the current size is where
    // this pass begins.
    pass.solid.first = SizeOf(solid_);
    pass.blended.first = SizeOf(blended_);
    for (const FrameScene::MeshItem& item : scene_.meshes) {
        if (!view.Draws(item.layer, item.bounds)) {
            // Counts once per camera: a mesh hidden from two cameras adds 2.
            ++culled_;
            continue;
        }
        const float depth = view.Depth(item.bounds.center);
        // A mesh without submeshes still gets one draw. The loop also stops at the last material
        // slot: three submeshes with two slots give two draws.
        const int subMeshes = std::max(1, item.mesh->subMeshCount());
        const auto& slots = item.renderer->materials;
        for (int i = 0; i < subMeshes && i < static_cast<int>(slots.size()); ++i) {
            const Material* material = slots[static_cast<size_t>(i)].get();
            if (!material) continue;
            (IsBlended(material->renderMode) ? blended_ : solid_)
                .push_back({&item, material, TextureOf(*material, *item.mesh, i), i, depth});
        }
    }
    pass.solid.count = SizeOf(solid_) - pass.solid.first;
    pass.blended.count = SizeOf(blended_) - pass.blended.first;
    // Taken after all the pushes, since a growing vector would invalidate earlier iterators.
    // Sorting from here to the end leaves other cameras' ranges untouched.
    const auto solid = solid_.begin() + pass.solid.first;
    const auto blended = blended_.begin() + pass.blended.first;
    // Near surfaces first lets the depth test reject hidden pixels behind them; blending needs the
    // opposite order, far to near. Equal depths keep the order in which they were gathered.
    std::stable_sort(solid, solid_.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
    std::stable_sort(blended, blended_.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });
}

void DrawList::AddParticles(CameraPass& pass) {
    const CameraView& view = pass.view;
    pass.particles.first = SizeOf(particles_);
    visibleParticles_.clear();
    for (const FrameScene::ParticleItem& item : scene_.particles)
        if (view.Draws(item.layer, item.bounds)) visibleParticles_.push_back(&item);
    // Sorted before billboards are appended, because each draw's vertices are placed in this order
    // too.
    std::stable_sort(visibleParticles_.begin(), visibleParticles_.end(), [&](const auto* a, const auto* b) {
        return view.Depth(a->bounds.center) > view.Depth(b->bounds.center);
    });
    for (const FrameScene::ParticleItem* item : visibleParticles_) {
        ParticleDraw draw;
        draw.material = item->renderer->material();
        // A system without a material counts as not additive.
        draw.additive = draw.material && draw.material->renderMode == RenderMode::Additive;
        draw.firstVertex = SizeOf(vertices_);
        draw.particles = billboards_.Append(view, *item->renderer, *item->system, !draw.additive, vertices_);
        // The growth of the shared array gives the length: 120 vertices before and 132 after make
        // a run of 12 from 120.
        draw.vertexCount = SizeOf(vertices_) - draw.firstVertex;
        if (draw.particles > 0) particles_.push_back(draw);
    }
    pass.particles.count = SizeOf(particles_) - pass.particles.first;
}

void DrawList::AddOutlines(CameraPass& pass) {
    pass.outlines.first = SizeOf(outlines_);
    // Culled again here because AddMeshes keeps no per-item result; rejections are not added to
    // culled_, which would count those meshes twice.
    for (const FrameScene::MeshItem& item : scene_.meshes)
        if (item.highlighted && pass.view.Draws(item.layer, item.bounds)) outlines_.push_back(&item);
    pass.outlines.count = SizeOf(outlines_) - pass.outlines.first;
}

}  // namespace spn
