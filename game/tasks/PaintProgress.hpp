#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class CoverageCounter;
class Text;
}  // namespace spn

namespace spn::game {

// The paint level's check, run when a scene event asks (the spray gun let go): enough of the
// body painted completes the current activity, too little says how much is needed.
class PaintProgress final : public Component {
public:
    Ref<Text> warningMessgae;
    Ref<CoverageCounter> cct;

    bool WantsUpdates() const override { return false; }

    // `progress`: the whole-number percentage needed. Ignored while the pointer is over the UI.
    void PaintProgres(int progress);
};

}  // namespace spn::game
