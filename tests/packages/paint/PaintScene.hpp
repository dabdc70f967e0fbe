#pragma once
#include <string>

#include "engine/core/World.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "engine/ui/Text.hpp"
#include "packages/paint/CoverageCounter.hpp"
#include "packages/paint/PaintableMesh.hpp"

namespace spn::test {

inline const glm::vec4 kBlack{0, 0, 0, 1};
inline const glm::vec4 kRed{1, 0, 0, 1};

// A quad facing -Z (towards a tool looking +Z), `size` units across, centred at `position`,
// with a mesh collider and a black paint texture of `width` x `height` texels.
inline PaintableMesh& AddPaintableQuad(World& world, int width, int height, const glm::vec3& position = {0, 0, 2},
                                       float size = 2.0f) {
    GameObject& body = world.CreateObject("Body");
    body.SetActive(false);  // fields first, then the texture is made as it wakes
    body.transform().SetPosition(position);
    body.transform().SetLocalScale(glm::vec3(size, size, 1));
    auto mesh = MakeQuad();
    body.AddComponent<MeshFilter>().mesh = mesh;
    body.AddComponent<MeshRenderer>().SetMaterial(Material::Create());
    body.AddComponent<MeshCollider>().sharedMesh = mesh;
    auto& paintable = body.AddComponent<PaintableMesh>();
    paintable.textureWidth = width;
    paintable.textureHeight = height;
    paintable.initialColor = kBlack;
    body.SetActive(true);
    return paintable;
}

// A counter of the red channel of `paintable`, shown on a label of its own.
inline CoverageCounter& AddCounter(World& world, PaintableMesh& paintable,
                                   CoverageDisplay display = CoverageDisplay::Percentage) {
    GameObject& label = world.CreateObject("Coverage");
    auto& counter = label.AddComponent<CoverageCounter>();
    counter.paintable = &paintable;
    counter.display = display;
    counter.text = &label.AddComponent<Text>();
    return counter;
}

inline const std::string& Shown(const CoverageCounter& counter) { return counter.text->text; }

}  // namespace spn::test
