#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class Highlighter;
}

namespace spn::game {

class Swip;

// Keeps one object glowing and one gesture reader armed at a time: at its start it switches
// off every highlight and every swipe reader of the scene, and scene events then pick the one
// of the task at hand.
class HighLigher final : public Component {
public:
    std::vector<Ref<Highlighter>> highLight;
    std::vector<Ref<Swip>> swiper;

    bool WantsUpdates() const override { return false; }
    void Start() override { DeactivateScripts(); }

    void GetHighter(Highlighter* h);
    void SwipeHandler(Swip* s);
    // Searches the scene again (objects shown since the start join in) and switches all off.
    void DeactivateScripts();

private:
    void AllHighlightsOff();
    void AllSwipersOff();
};

}  // namespace spn::game
