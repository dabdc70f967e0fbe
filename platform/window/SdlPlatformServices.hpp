#pragma once
#include <functional>

#include "engine/core/PlatformServices.hpp"

namespace spn {

class Window;

// The device services of the desktop window, backed by SDL. Audio pause is the game's
// request; the sound backend combines it with the pause of a backgrounded window.
class SdlPlatformServices final : public PlatformServices {
public:
    SdlPlatformServices(const Window& window, bool mobile);

    void OpenURL(const std::string& address) override;
    void SetKeepDisplayAwake(bool awake) override;
    bool IsMobile() const override { return mobile_; }
    glm::ivec2 ScreenSize() const override;
    float ScreenDpi() const override;
    void SetAudioPaused(bool paused) override;
    bool AudioPaused() const override { return audioPaused_; }

    bool keepDisplayAwake() const { return keepAwake_; }
    // Told of every change of the game's audio pause (the sound backend listens).
    std::function<void(bool)> onAudioPaused;

private:
    const Window& window_;
    bool mobile_ = false;
    bool keepAwake_ = false;
    bool audioPaused_ = false;
};

}  // namespace spn
