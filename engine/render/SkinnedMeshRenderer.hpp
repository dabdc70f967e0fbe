#pragma once
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.hpp"
#include "engine/render/Renderer.hpp"

namespace spn {

class Avatar;
class Mesh;
class Transform;

// Draws a skinned mesh (see MeshSkin) bent by the bones of the character it belongs to: the
// object of the nearest Animator from here up. A joint is the transform of its name below that
// object, or else the bone the animator's avatar names for it, so a mesh whose joints are named
// after humanoid roles ("Hips", "LeftHand") fits every skeleton with the same proportions. The
// mesh must have been modelled on the skeleton as it stands at rest. Joints it cannot find keep
// their vertices where they were modelled (said once in the log). A mesh without skin data
// draws unbent, as a MeshRenderer would.
class SkinnedMeshRenderer final : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;

    // Per joint of the mesh's skin, the matrix that takes a vertex as modelled to this object's
    // space with the bones as they stand now, appended to `out`. Nothing for an unskinned mesh.
    void AppendBoneMatrices(std::vector<glm::mat4>& out) const;
    // Joints of the skin found on the skeleton (binding afresh when the mesh or skeleton changed).
    int BoundJoints() const;
    // The world box of the mesh bent by these bone matrices (as AppendBoneMatrices gives them):
    // the box of each joint's vertices, carried by its bone.
    Bounds BoundsOf(std::span<const glm::mat4> bones) const;
    Bounds WorldBounds() const override;

private:
    // Finds the joints again when the mesh, the character or its avatar changed, or a bone went.
    void Bind() const;
    int LiveJoints() const;

    // A cache of what the joints were found on; drawing reads it through const methods.
    mutable const Mesh* boundMesh_ = nullptr;
    mutable const Avatar* boundAvatar_ = nullptr;
    mutable Ref<Transform> boundRoot_;
    mutable std::vector<Ref<Transform>> joints_;
    mutable std::vector<std::optional<Bounds>> jointBoxes_;  // of the vertices each joint moves, as modelled
    mutable int foundJoints_ = 0;
    mutable bool lostBone_ = false;  // said so in the log
};

}  // namespace spn
