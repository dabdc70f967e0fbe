/*
 * Ties a mesh's skin joints to transforms in a hierarchy and derives bone matrices and world
 * bounds from them. Both paths go through Bind, which refills the cached joints and their boxes
 * only when something they depend on has changed. Joints, boxes and matrices share the skin's
 * joint order, so one index serves them all.
 */
#include "engine/render/SkinnedMeshRenderer.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/animation/Avatar.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Mesh.hpp"

namespace spn {

void SkinnedMeshRenderer::Bind() const {
    const Mesh* mesh = sharedMesh.get();
    const Animator* animator = gameObject().GetComponentInParent<Animator>();
    Transform& root = animator ? animator->transform() : transform().root();
    const Avatar* avatar = animator ? animator->avatar.get() : nullptr;
    // The live count drops when a found bone is destroyed, which forces a new search. Joints that
    // were never found are in neither count, so they alone don't cause one.
    if (mesh == boundMesh_ && avatar == boundAvatar_ && boundRoot_.Get() == &root && LiveJoints() == foundJoints_)
        return;

    boundMesh_ = mesh;
    boundAvatar_ = avatar;
    boundRoot_ = Ref<Transform>(&root);
    joints_.clear();
    jointBoxes_.clear();
    foundJoints_ = 0;
    if (!mesh || !mesh->isSkinned()) return;
    // Each box starts inside out, so the first vertex sets both corners; a joint that moves no
    // vertex stays that way and gets no box below.
    std::vector<std::pair<glm::vec3, glm::vec3>> extent(mesh->skin.joints.size(), {glm::vec3(1e30f), glm::vec3(-1e30f)});
    for (size_t v = 0; v < mesh->vertices.size() && v < mesh->boneWeights.size(); ++v)
        for (int c = 0; c < 4; ++c) {
            const size_t joint = mesh->boneIndices[v][c];
            if (mesh->boneWeights[v][c] <= 0.0f || joint >= extent.size()) continue;
            extent[joint].first = glm::min(extent[joint].first, mesh->vertices[v]);
            extent[joint].second = glm::max(extent[joint].second, mesh->vertices[v]);
        }
    for (const auto& [lo, hi] : extent)
        jointBoxes_.push_back(lo.x <= hi.x ? std::optional(Bounds::FromMinMax(lo, hi)) : std::nullopt);
    std::string missing;
    for (const std::string& name : mesh->skin.joints) {
        Transform* bone = root.FindByName(name);
        // The joint's own name wins; the avatar is asked only when no transform has that name.
        if (!bone && avatar)
            if (const Avatar::Bone* described = avatar->Find(name)) bone = root.FindByName(described->name);
        if (!bone) missing += (missing.empty() ? "\"" : ", \"") + name + "\"";
        // A missing bone is stored as null rather than skipped, to keep later joints at their
        // index.
        joints_.emplace_back(bone);
    }
    foundJoints_ = LiveJoints();
    // The flag is not reset on rebinding, so one renderer warns at most once.
    if (!missing.empty() && !lostBone_) {
        lostBone_ = true;
        LogWarning("SkinnedMeshRenderer on " + name() + ": no bone below " + root.gameObject().name + " for joint " +
                   missing + (avatar ? "" : " (no avatar names the roles)") + "; those parts stay as modelled");
    }
}

int SkinnedMeshRenderer::LiveJoints() const {
    int live = 0;
    for (const Ref<Transform>& joint : joints_) live += joint.Get() ? 1 : 0;
    return live;
}

int SkinnedMeshRenderer::BoundJoints() const {
    Bind();
    return LiveJoints();
}

void SkinnedMeshRenderer::AppendBoneMatrices(std::vector<glm::mat4>& out) const {
    Bind();
    if (!sharedMesh || !sharedMesh->isSkinned()) return;
    const glm::mat4 toLocal = transform().WorldToLocalMatrix();
    const auto& inverseBind = sharedMesh->skin.inverseBindMatrices;
    for (size_t j = 0; j < joints_.size(); ++j) {
        const Transform* bone = joints_[j].Get();
        // Read right to left: modelled vertex to joint space, to the world by the bone, then into
        // this object's space. The identity leaves a lost joint's vertices in place.
        out.push_back(bone ? toLocal * bone->LocalToWorldMatrix() * inverseBind[j] : glm::mat4(1.0f));
    }
}

Bounds SkinnedMeshRenderer::BoundsOf(std::span<const glm::mat4> bones) const {
    if (!sharedMesh) return Renderer::WorldBounds();
    const glm::mat4 model = transform().LocalToWorldMatrix();
    Bind();
    // An unskinned mesh yields no matrices and uses its modelled box, as does a span whose size
    // doesn't match the joints.
    if (bones.size() != jointBoxes_.size() || bones.empty()) return sharedMesh->bounds.Transformed(model);
    std::optional<Bounds> bounds;
    for (size_t j = 0; j < bones.size(); ++j) {
        if (!jointBoxes_[j]) continue;
        // The bone matrices end in this object's space, so `model` is still needed to reach the
        // world.
        const Bounds carried = jointBoxes_[j]->Transformed(model * bones[j]);
        if (bounds)
            bounds->Encapsulate(carried);
        else
            bounds = carried;
    }
    return bounds ? *bounds : sharedMesh->bounds.Transformed(model);
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    std::vector<glm::mat4> bones;
    AppendBoneMatrices(bones);
    return BoundsOf(bones);
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::SkinnedMeshRenderer, [](spn::TypeBuilder<spn::SkinnedMeshRenderer>& t) {
    t.Inherit<spn::Renderer>();
    t.Field("sharedMesh", &spn::SkinnedMeshRenderer::sharedMesh);
})
