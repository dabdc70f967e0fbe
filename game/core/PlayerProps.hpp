#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn::game {

// The hand-held and worn props of one avatar variant. Every variant lists its props in the
// same order, so a scene event can show prop `i` whichever avatar is chosen.
class PlayerProps final : public Component {
public:
    std::vector<Ref<GameObject>> props;

    bool WantsUpdates() const override { return false; }
};

}  // namespace spn::game
