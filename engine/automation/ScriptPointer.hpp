#pragma once
#include <glm/vec2.hpp>

namespace spn {

class Input;

// The one pointer a script drives: the left mouse button on the desktop, finger 0 when the
// game plays as a phone. Positions are pixels, bottom-left origin, y up.
class ScriptPointer {
public:
    ScriptPointer(Input& input, bool touch) : input_(input), touch_(touch) {}

    void Press(glm::vec2 position);
    void MoveTo(glm::vec2 position);
    void Release(glm::vec2 position);

private:
    Input& input_;
    bool touch_;
};

}  // namespace spn
