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
    void SetCursorLocked(bool locked) override;
    bool CursorLocked() const override { return cursorLocked_; }

    bool keepDisplayAwake() const { return keepAwake_; }

private:
    const Window& window_;
    bool mobile_ = false;
    glm::vec4 insets_{0.0f};
    bool keepAwake_ = false;
    bool audioPaused_ = false;
    bool cursorLocked_ = false;
    glm::ivec2 lockedAt_{0};  // window points, where the cursor comes back when freed
    bool warnedCursor_ = false;  // a display without relative mode is reported once
};

}  // namespace spn
