#pragma once
#include <array>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/reflect/EnumNames.hpp"

namespace spn {

enum class CanvasRenderMode { ScreenSpaceOverlay };
constexpr auto EnumNames(CanvasRenderMode) {
    return std::to_array<EnumName<CanvasRenderMode>>({
        {"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
    });
}

// The root of a UI tree drawn over the 3D view. A root canvas covers the screen's safe area
// (the whole screen but for notches; see PlatformServices::SafeArea): its rectangle is that
// area's size divided by the scale factor (from a CanvasScaler beside it, else
// 1), and its Transform is placed so that world x, y below it are screen pixels. Canvases are
// drawn and hit in ascending sortingOrder, ties in hierarchy order. A canvas below another
// canvas is part of that one's tree and lays out like any other element.
class Canvas final : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    bool WantsUpdates() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool IsRootCanvas() const;
    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The size of the screen's safe area (all of it but notches and rounded corners), where a
    // root canvas lies.
    glm::vec2 ScreenSize() const;
    // The safe area in pixels: x, y, width, height from the screen's bottom-left corner.
    glm::vec4 SafeArea() const;
    // The canvas rectangle's size in canvas units (the screen, for a root canvas).
    glm::vec2 Size() const;
    // Puts a root canvas's Transform over the screen.
    void PlaceOnScreen();
};

}  // namespace spn
