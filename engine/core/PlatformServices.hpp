#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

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
    virtual void SetAudioPaused(bool paused) = 0;
    virtual bool AudioPaused() const = 0;
};

class RecordingPlatformServices final : public PlatformServices {
public:
    std::vector<std::string> openedUrls;
    bool keepDisplayAwake = false;
    bool mobile = false;
    glm::ivec2 screenSize{1280, 720};
    float dpi = 96.0f;
    bool audioPaused = false;

    void OpenURL(const std::string& address) override { openedUrls.push_back(address); }
    void SetKeepDisplayAwake(bool awake) override { keepDisplayAwake = awake; }
    bool IsMobile() const override { return mobile; }
    glm::ivec2 ScreenSize() const override { return screenSize; }
    float ScreenDpi() const override { return dpi; }
    void SetAudioPaused(bool paused) override { audioPaused = paused; }
    bool AudioPaused() const override { return audioPaused; }
};

}  // namespace spn
