/*
 * Looks up the sibling MeshFilter's mesh on each call instead of keeping it, so a swapped mesh, or
 * a moved object, shows in the next bounds asked for.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/MeshFilter.hpp"

namespace spn {

Mesh* MeshRenderer::mesh() const {
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* m = mesh();
    // A missing filter and a filter without a mesh both end here.
    if (!m) return Renderer::WorldBounds();
    return m->bounds.Transformed(transform().LocalToWorldMatrix());
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::MeshRenderer, [](spn::TypeBuilder<spn::MeshRenderer>& t) { t.Inherit<spn::Renderer>(); })
