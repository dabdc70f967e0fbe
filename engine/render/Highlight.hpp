#pragma once
#include <glm/glm.hpp>

namespace spn {

class Renderer;

// Whether a renderer is outlined this frame, and in which colour. The one place the
// renderer reads the highlight state, so where that state lives can change here alone.
struct HighlightState {
    bool on = false;
    glm::vec4 color{1.0f};
};

HighlightState HighlightOf(const Renderer& renderer);

}  // namespace spn
