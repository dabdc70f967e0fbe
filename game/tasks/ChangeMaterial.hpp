#pragma once
#include <memory>

#include "engine/core/Component.hpp"

namespace spn {
class Material;
}

namespace spn::game {

// Gives the object it sits on another material, from a scene event.
class ChangeMaterial final : public Component {
public:
    bool WantsUpdates() const override { return false; }

    // The renderer on this object draws with `mat` (its first slot); without a renderer, nothing.
    void ChangeMateriall(std::shared_ptr<Material> mat);
};

}  // namespace spn::game
