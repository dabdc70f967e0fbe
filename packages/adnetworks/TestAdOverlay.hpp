#pragma once
#include <functional>
#include <string_view>

#include "packages/adnetworks/BannerRequest.hpp"

namespace spn {

class GameObject;
class World;

// What the desktop shows for an ad, in place of a network's own: above everything else, and
// surviving scene loads (an ad asked for on the way to another scene stays up).
inline constexpr int kTestAdSortingOrder = 32000;
inline constexpr int kTestBannerSortingOrder = 31000;
inline constexpr std::string_view kTestAdText = "Test advertisement";

// A full-screen canvas: a dark backdrop that takes every tap, the label "Test advertisement"
// with the network and kind below it, and a close button (the child "Close") in the top right
// corner, which calls onClose.
GameObject& BuildTestAd(World& world, std::string_view network, std::string_view kind, std::function<void()> onClose);

// A banner-sized canvas strip with the same label, where the request places it.
GameObject& BuildTestBanner(World& world, std::string_view network, const BannerRequest& request);

}  // namespace spn
