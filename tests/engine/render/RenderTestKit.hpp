#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/animation/Avatar.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "support/Fixtures.hpp"

// Cameras, meshes and lights built in code, for tests of what is drawn (with a window or without).
namespace spn::test {

// The main camera at `position`, looking along +Z, clearing to `background`.
inline Camera& AddCamera(World& world, const glm::vec3& position, const glm::vec4& background) {
    GameObject& object = world.CreateObject("Main Camera");
    object.tag = "MainCamera";
    object.transform().SetPosition(position);
    Camera& camera = object.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = background;
    return camera;
}

// A lit cube (or another mesh) with one material of this colour.
inline MeshRenderer& AddMesh(World& world, const char* name, std::shared_ptr<Mesh> mesh, const glm::vec4& colour,
                             const glm::vec3& position, float scale = 1.0f, int layer = 0) {
    GameObject& object = world.CreateObject(name);
    object.SetLayer(layer);
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(glm::vec3(scale));
    object.AddComponent<MeshFilter>().mesh = std::move(mesh);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMaterial(Material::Create(colour));
    return renderer;
}

inline void AddSun(World& world, const glm::vec3& eulerDegrees = glm::vec3(50.0f, -30.0f, 0.0f)) {
    GameObject& object = world.CreateObject("Sun");
    object.transform().SetEulerAngles(eulerDegrees);
    object.AddComponent<Light>().type = LightType::Directional;
}

// The two-joint column of render/skinned.gltf (0.2 thick, 2 high, its "Hips" joint at its foot
// and "Spine" halfway up, the top ring on the green texel of its texture, the rest on the red)
// on a rig of its own: "Rig" at `position`, its Animator's avatar giving "rig:Hips" and
// "rig:Spine" those roles, the bones where the joints were modelled, the renderer on "Column".
struct SkinnedColumn {
    GameObject* rig = nullptr;
    Transform* hips = nullptr;
    Transform* spine = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
};
inline SkinnedColumn AddSkinnedColumn(World& world, const glm::vec3& position = glm::vec3(0.0f)) {
    SkinnedColumn column;
    column.rig = &world.CreateObject("Rig");
    column.rig->transform().SetPosition(position);
    auto avatar = std::make_shared<Avatar>();
    avatar->bones = {{"rig:Hips", HumanBone::Hips}, {"rig:Spine", HumanBone::Spine}};
    column.rig->AddComponent<Animator>().avatar = avatar;
    column.hips = &world.CreateObject("rig:Hips", &column.rig->transform()).transform();
    column.spine = &world.CreateObject("rig:Spine", column.hips).transform();
    column.spine->SetLocalPosition({-0.5f, 1.0f, 0.0f});
    GameObject& body = world.CreateObject("Column", &column.rig->transform());
    column.renderer = &body.AddComponent<SkinnedMeshRenderer>();
    column.renderer->sharedMesh = LoadGltfMesh(Fixture("render/skinned.gltf"), nullptr);
    column.renderer->SetMaterial(Material::Create());
    return column;
}

}  // namespace spn::test
