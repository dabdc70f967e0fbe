#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/host/FrameStats.hpp"
#include "engine/ui/UiDrawList.hpp"

namespace spn {

class GpuResources;
class UiPass;

// The window's frame-time overlay (F3): the last 120 frames' median and 99th-percentile
// frame times and frames per second, on a dark panel in the top left corner over the game.
// Frames are counted while it is hidden too, so it is current the moment it shows.
class FrameTimeOverlay {
public:
    FrameTimeOverlay();
    ~FrameTimeOverlay();

    void Toggle() { shown_ = !shown_; }
    bool shown() const { return shown_; }
    void AddFrame(double seconds);
    // Over what has been drawn into the current framebuffer; a GL context must be current.
    void Draw(glm::ivec2 framebufferSize, GpuResources& gpu);
    // Lets go of its GL objects, while their context is still current.
    void ReleaseGl();

private:
    FrameStats recent_;
    std::string text_;
    int framesSinceText_ = 0;
    UiDrawList list_;
    std::unique_ptr<UiPass> pass_;  // made when first shown
    bool shown_ = false;
};

}  // namespace spn
