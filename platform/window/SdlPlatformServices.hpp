#pragma once
#include "engine/core/PlatformServices.hpp"

namespace spn {

class Window;

// The device services of the desktop window, backed by SDL. The audio pause is the game's
// sound switch: the audio system reads it each frame and holds the voices, and the sound
// backend adds the pause of a backgrounded window on top.
class SdlPlatformServices final : public PlatformServices {
public:
    // `safeAreaInsets`: left, top, right, bottom in pixels.
    SdlPlatformServices(const Window& window, bool mobile, glm::vec4 safeAreaInsets = glm::vec4(0.0f));

    void OpenURL(const std::string& address) override;
    void SetKeepDisplayAwake(bool awake) override;
    bool IsMobile() const override { return mobile_; }
    glm::ivec2 ScreenSize() const override;
    float ScreenDpi() const override;
    glm::vec4 SafeArea() const override;
    void SetAudioPaused(bool paused) override;
    bool AudioPaused() const override { return audioPaused_; }

    bool keepDisplayAwake() const { return keepAwake_; }

private:
    const Window& window_;
    bool mobile_ = false;
    glm::vec4 insets_{0.0f};
    bool keepAwake_ = false;
    bool audioPaused_ = false;
};

}  // namespace spn
