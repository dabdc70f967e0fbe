#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"

namespace spn {

class Canvas;
class RectTransform;

// Something drawn in a UI rectangle (an image, a text). The renderer draws it over the
// rectangle's WorldCorners in DrawColor; the event system hits it when raycastTarget is on.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    // Multiplies color; written by a button's or slider's colour transition, white otherwise.
    glm::vec4 tint{1.0f};

    bool WantsUpdates() const override { return false; }
    void Awake() override;

    RectTransform* rectTransform() const;
    Canvas* rootCanvas() const;
    // color × tint, with the alpha of the canvas groups above multiplied in.
    glm::vec4 DrawColor() const;
    // Whether a pointer at this screen point hits it (its rectangle, by default).
    virtual bool HitTest(glm::vec2 screenPoint) const;
};

}  // namespace spn
