#include "app/FrameHost.hpp"

namespace spn {

// The platform layer defines the real MakeWindowHost; this weak one stands in for builds
// (and test programs) that have none, so the app can say so instead of failing to link.
__attribute__((weak)) std::unique_ptr<FrameHost> MakeWindowHost(const AppOptions&) { return nullptr; }

}  // namespace spn
