#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/render/Mesh.hpp"

namespace spn {

// The mesh its object's MeshRenderer draws.
class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    bool WantsUpdates() const override { return false; }
};

}  // namespace spn
