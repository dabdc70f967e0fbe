/*
 * Copies a renderer's two highlight fields into a HighlightState, by value.
 */
#include "engine/render/Highlight.hpp"

#include "engine/render/Renderer.hpp"

namespace spn {

HighlightState HighlightOf(const Renderer& renderer) { return {renderer.highlighted, renderer.highlightColor}; }

}  // namespace spn
