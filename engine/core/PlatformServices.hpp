#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace spn {

// What the game asks of the device. The window build backs it with SDL; headless runs
// and tests use the recording version below, so they can check what was asked.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    virtual void OpenURL(const std::string& address) = 0;
    virtual void SetKeepDisplayAwake(bool awake) = 0;
    virtual bool IsMobile() const = 0;
    virtual glm::ivec2 ScreenSize() const = 0;
    virtual float ScreenDpi() const = 0;
    // The part of the screen clear of notches and rounded corners, where canvases lay out:
    // x, y, width, height in pixels from the bottom-left corner. The whole screen by default.
    virtual glm::vec4 SafeArea() const {
        const glm::vec2 size(ScreenSize());
        return {0.0f, 0.0f, size.x, size.y};
    }
    virtual void SetAudioPaused(bool paused) = 0;
    virtual bool AudioPaused() const = 0;
    // Hides the cursor and holds it where it is while the mouse still moves the mouse axes (a
    // camera turned by dragging); false shows it and lets it go again.
    virtual void SetCursorLocked(bool locked) = 0;
    virtual bool CursorLocked() const = 0;
};

class RecordingPlatformServices final : public PlatformServices {
public:
    std::vector<std::string> openedUrls;
    bool keepDisplayAwake = false;
    bool mobile = false;
    glm::ivec2 screenSize{1280, 720};
    float dpi = 96.0f;
    glm::vec4 safeArea{0.0f};  // x, y, width, height; no size means the whole screen
    bool audioPaused = false;
    bool cursorLocked = false;

    // Recorded, and logged ("platform: open ADDRESS") so a headless run shows what it opened.
    void OpenURL(const std::string& address) override;
    void SetKeepDisplayAwake(bool awake) override { keepDisplayAwake = awake; }
    bool IsMobile() const override { return mobile; }
    glm::ivec2 ScreenSize() const override { return screenSize; }
    float ScreenDpi() const override { return dpi; }
    glm::vec4 SafeArea() const override {
        return safeArea.z > 0.0f && safeArea.w > 0.0f ? safeArea : PlatformServices::SafeArea();
    }
    void SetAudioPaused(bool paused) override { audioPaused = paused; }
    bool AudioPaused() const override { return audioPaused; }
    void SetCursorLocked(bool locked) override { cursorLocked = locked; }
    bool CursorLocked() const override { return cursorLocked; }
};

}  // namespace spn
