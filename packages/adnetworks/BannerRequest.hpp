#pragma once
#include <string>

#include <glm/vec2.hpp>

namespace spn {

// Where on the screen a banner sits.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, CenterLeft, CenterRight };

// Banner sizes in canvas units; a width of 0 spans the screen (a smart banner).
inline constexpr glm::vec2 kStandardBannerSize{320.0f, 50.0f};
inline constexpr glm::vec2 kSmartBannerSize{0.0f, 50.0f};

struct BannerRequest {
    // "" is the network's own banner (one at a time, hidden by HideBanner); a named banner is
    // placed beside it and goes by RemoveBanner(name). A request replaces the banner of its name.
    std::string name;
    std::string unitId;
    AdPosition position = AdPosition::Bottom;
    glm::vec2 size = kStandardBannerSize;
};

}  // namespace spn
