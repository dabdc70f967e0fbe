/*
 * Keeps each requested address in openedUrls and logs it, opening nothing itself.
 */
#include "engine/core/PlatformServices.hpp"

#include "engine/log/Log.hpp"

namespace spn {

void RecordingPlatformServices::OpenURL(const std::string& address) {
    openedUrls.push_back(address);
    Log("platform: open " + address);
}

}  // namespace spn
