/*
 * Reads and writes the one property that a tween type names, packed into a vec4 so that Tween can
 * interpolate every type with the same arithmetic. Reader and writer look for components in the
 * same order, so a captured start value comes from the place the writes go to. When the needed
 * component is absent the reader gives nullopt and the writer false, and Tween::Apply then builds
 * its warning from TweenTypeNeeds.
 */
#include "packages/tween/TweenTarget.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace spn {

namespace {

// A colour a fade or colour tween can drive: a UI graphic's, else the first renderer's material.
std::optional<glm::vec4> ReadColour(const GameObject& object) {
    if (const auto* graphic = object.GetComponent<Graphic>()) return graphic->color;
    // Reading makes do with the material as it is; only a write asks for the instance copy.
    if (const auto* renderer = object.GetComponent<Renderer>())
        if (const Material* m = renderer->material()) return m->color;
    return std::nullopt;
}

bool WriteColour(GameObject& object, const glm::vec4& colour) {
    if (auto* graphic = object.GetComponent<Graphic>()) {
        graphic->color = colour;
        return true;
    }
    if (auto* renderer = object.GetComponent<Renderer>())
        // Its own copy, so a fading object does not fade every object sharing the material.
        if (Material* m = renderer->InstanceMaterial()) {
            m->SetColor(colour);
            return true;
        }
    return false;
}

}  // namespace

std::optional<glm::vec4> ReadTweenProperty(const GameObject& object, TweenType type) {
    const Transform& t = object.transform();
    switch (type) {
        case TweenType::Move:
            // The fourth component is filler: the writer drops it when it narrows the value to a
            // vec3.
            return glm::vec4(t.Position(), 1.0f);
        case TweenType::LocalMove:
            return glm::vec4(t.LocalPosition(), 1.0f);
        case TweenType::AnchorPos:
            if (const auto* rect = object.GetComponent<RectTransform>())
                return glm::vec4(rect->anchoredPosition(), 0.0f, 1.0f);
            return std::nullopt;
        case TweenType::Scale:
        // A punch works on the scale itself: Tween adds the swing to the start scale read here and
        // writes the sum back.
        case TweenType::PunchScale:
            return glm::vec4(t.LocalScale(), 1.0f);
        case TweenType::Rotate:
            return glm::vec4(t.EulerAngles(), 1.0f);
        case TweenType::LocalRotate:
            return glm::vec4(t.LocalEulerAngles(), 1.0f);
        case TweenType::Fade:
            // A CanvasGroup goes before the object's own colour. The alpha fills all four
            // components, as Tween's widening of a fade's ends does, so the writer can take x.
            if (const auto* group = object.GetComponent<CanvasGroup>()) return glm::vec4(group->alpha);
            if (auto colour = ReadColour(object)) return glm::vec4(colour->a);
            return std::nullopt;
        case TweenType::Color:
            return ReadColour(object);
    }
    return std::nullopt;
}

bool WriteTweenProperty(GameObject& object, TweenType type, const glm::vec4& value) {
    Transform& t = object.transform();
    switch (type) {
        case TweenType::Move:
            t.SetPosition(glm::vec3(value));
            return true;
        case TweenType::LocalMove:
            t.SetLocalPosition(glm::vec3(value));
            return true;
        case TweenType::AnchorPos:
            if (auto* rect = object.GetComponent<RectTransform>()) {
                rect->SetAnchoredPosition(glm::vec2(value));
                return true;
            }
            return false;
        case TweenType::Scale:
        case TweenType::PunchScale:
            t.SetLocalScale(glm::vec3(value));
            return true;
        case TweenType::Rotate:
            // Tween interpolates the angles as plain numbers and they become a rotation only here,
            // so going from 0 to 360 degrees turns a full circle instead of standing still.
            t.SetRotation(math::Euler(glm::vec3(value)));
            return true;
        case TweenType::LocalRotate:
            t.SetLocalRotation(math::Euler(glm::vec3(value)));
            return true;
        case TweenType::Fade: {
            // Eases that overshoot must not push an alpha out of its range.
            const float alpha = std::clamp(value.x, 0.0f, 1.0f);
            if (auto* group = object.GetComponent<CanvasGroup>()) {
                group->alpha = alpha;
                return true;
            }
            // The colour is read again on each write, so a fade replaces only the alpha and keeps
            // whatever red, green and blue are there now.
            auto colour = ReadColour(object);
            if (!colour) return false;
            colour->a = alpha;
            return WriteColour(object, *colour);
        }
        case TweenType::Color:
            return WriteColour(object, value);
    }
    return false;
}

std::string_view TweenTypeNeeds(TweenType type) {
    switch (type) {
        case TweenType::AnchorPos:
            return "a RectTransform";
        case TweenType::Fade:
            return "a CanvasGroup, an Image, a Text or a renderer with a material";
        case TweenType::Color:
            return "an Image, a Text or a renderer with a material";
        // The remaining types write to the transform and report success, so Tween's warning does
        // not reach this text for them.
        default:
            return "a transform";
    }
}

}  // namespace spn
