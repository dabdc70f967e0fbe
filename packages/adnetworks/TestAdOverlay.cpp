#include "packages/adnetworks/TestAdOverlay.hpp"

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace spn {

namespace {

const glm::vec4 kBackdrop{0.06f, 0.06f, 0.08f, 0.94f};
const glm::vec4 kBannerBackdrop{0.12f, 0.12f, 0.16f, 1.0f};
const glm::vec4 kLabelColour{0.92f, 0.92f, 0.92f, 1.0f};
const glm::vec4 kCloseColour{0.78f, 0.2f, 0.2f, 1.0f};

GameObject& MakeCanvas(World& world, const char* name, int sortingOrder) {
    GameObject& root = world.CreateObject(name);
    root.AddComponent<Canvas>().sortingOrder = sortingOrder;
    world.DontDestroyOnLoad(root);
    return root;
}

// Parents the new object at creation and returns its rectangle; further components go on through
// gameObject().
RectTransform& MakeChild(World& world, const char* name, GameObject& parent) {
    GameObject& go = world.CreateObject(name, &parent.transform());
    return go.AddComponent<RectTransform>();
}

// Anchors at opposite corners with no extra size make the rectangle follow its parent's size,
// whatever that is.
void Stretch(RectTransform& rect) {
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(1.0f);
    rect.sizeDelta = glm::vec2(0.0f);
}

Text& AddLabel(World& world, GameObject& parent, std::string text, int fontSize) {
    RectTransform& rect = MakeChild(world, "Label", parent);
    Stretch(rect);
    Text& label = rect.gameObject().AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = TextAnchor::MiddleCenter;
    label.color = kLabelColour;
    // The label covers its whole parent, so it must not catch taps itself; otherwise the "X" would
    // lie between the finger and the close button.
    label.raycastTarget = false;
    return label;
}

// Anchor and pivot of a banner placed at a position: the same point of the screen and of the banner.
glm::vec2 AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {0.5f, 1.0f};
        case AdPosition::Bottom:
            return {0.5f, 0.0f};
        case AdPosition::TopLeft:
            return {0.0f, 1.0f};
        case AdPosition::TopRight:
            return {1.0f, 1.0f};
        case AdPosition::BottomLeft:
            return {0.0f, 0.0f};
        case AdPosition::BottomRight:
            return {1.0f, 0.0f};
        case AdPosition::Center:
            return {0.5f, 0.5f};
        case AdPosition::CenterLeft:
            return {0.0f, 0.5f};
        case AdPosition::CenterRight:
            return {1.0f, 0.5f};
    }
    // Reached only by a value outside the enum, which is placed like Bottom, the default of a
    // request.
    return {0.5f, 0.0f};
}

}  // namespace

GameObject& BuildTestAd(World& world, std::string_view network, std::string_view kind, std::function<void()> onClose) {
    GameObject& root = MakeCanvas(world, "TestAd", kTestAdSortingOrder);

    RectTransform& backdrop = MakeChild(world, "Backdrop", root);
    Stretch(backdrop);
    backdrop.gameObject().AddComponent<Image>().color = kBackdrop;  // takes the taps meant for the game below
    AddLabel(world, backdrop.gameObject(), fmt::format("{}\n{}: {}", kTestAdText, network, kind), 40);

    RectTransform& close = MakeChild(world, "Close", backdrop.gameObject());
    // Anchor and pivot are both the top right corner, so the offset below is a margin: with a size
    // of 96 and an offset of -24, the button spans 24 to 120 units from the right and top edges.
    close.anchorMin = close.anchorMax = close.pivot = glm::vec2(1.0f);
    close.sizeDelta = glm::vec2(96.0f);
    close.SetAnchoredPosition({-24.0f, -24.0f});
    close.gameObject().AddComponent<Image>().color = kCloseColour;
    close.gameObject().AddComponent<Button>().onClick.AddListener(std::move(onClose));
    AddLabel(world, close.gameObject(), "X", 48);
    return root;
}

GameObject& BuildTestBanner(World& world, std::string_view network, const BannerRequest& request) {
    GameObject& root = MakeCanvas(world, "TestBanner", kTestBannerSortingOrder);

    RectTransform& strip = MakeChild(world, "Banner", root);
    const glm::vec2 anchor = AnchorOf(request.position);
    // Using the anchor as pivot keeps the banner inside the screen: for TopRight its own top right
    // corner lies on the screen's.
    strip.pivot = anchor;
    if (request.size.x <= 0.0f) {
        // Full width, at the chosen edge.
        strip.anchorMin = {0.0f, anchor.y};
        // The anchors span the width and share one height, so sizeDelta.x adds to the full width
        // and has to be 0. Bottom with the smart size gives anchors (0, 0) and (1, 0) and a strip
        // 50 units high.
        strip.anchorMax = {1.0f, anchor.y};
        strip.sizeDelta = {0.0f, request.size.y};
    } else {
        // With both anchors on one point, sizeDelta is the size itself, such as 320 by 50.
        strip.anchorMin = strip.anchorMax = anchor;
        strip.sizeDelta = request.size;
    }
    strip.gameObject().AddComponent<Image>().color = kBannerBackdrop;
    AddLabel(world, strip.gameObject(), fmt::format("{}: {} banner", kTestAdText, network), 16);
    return root;
}

}  // namespace spn
