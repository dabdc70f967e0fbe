#pragma once
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class Material;
}

namespace spn::game {

// Shows the paint the player picked in the spray tool's liquid.
class ParticleToggleForPaint final : public Component {
public:
    Ref<GameObject> tool;  // the paint tool, whose renderer shows the liquid

    bool WantsUpdates() const override { return false; }

    // The renderer on `tool` draws with `mat`; nothing without either.
    void Change_Liquid_Material(std::shared_ptr<Material> mat);
};

}  // namespace spn::game
