/*
 * Collects frame times and draws their summary as a small panel. AddFrame feeds the statistics on
 * every call, while Draw renews the text only once enough frames have passed and rebuilds the draw
 * list each time. The UI pass is created on demand, also after ReleaseGl.
 */
#include "platform/host/FrameTimeOverlay.hpp"

#include <fmt/format.h>

#include "platform/render/RenderStats.hpp"
#include "platform/render/UiPass.hpp"

namespace spn {

namespace {

constexpr size_t kRecentFrames = 120;
// The text changes a few times a second, so it stays readable and is rasterised rarely.
constexpr int kFramesPerText = 15;
constexpr int kPixelSize = 16;
constexpr float kMargin = 8.0f;
const glm::vec2 kPanelSize{260.0f, 28.0f};

}  // namespace

FrameTimeOverlay::FrameTimeOverlay() : recent_(kRecentFrames) {}
FrameTimeOverlay::~FrameTimeOverlay() = default;

void FrameTimeOverlay::AddFrame(double seconds) {
    recent_.Add(seconds);
    ++framesSinceText_;
}

void FrameTimeOverlay::ReleaseGl() { pass_.reset(); }

void FrameTimeOverlay::Draw(glm::ivec2 framebufferSize, GpuResources& gpu) {
    if (!shown_) return;
    if (!pass_) pass_ = std::make_unique<UiPass>();
    if (text_.empty() || framesSinceText_ >= kFramesPerText) {
        const FrameStats::Summary s = recent_.Summarize();
        text_ = fmt::format("{:.1f} ms  99% {:.1f} ms  {:.0f} fps", s.median * 1e3, s.p99 * 1e3, s.framesPerSecond);
        framesSinceText_ = 0;
    }
    // The list's y axis points up, so the top edge is the large y: at a height of 720 the panel
    // starts at 720 - 8 - 28 = 684.
    const glm::vec2 corner(kMargin, static_cast<float>(framebufferSize.y) - kMargin - kPanelSize.y);
    list_.Clear();
    list_.AddRect(corner, kPanelSize, {0.0f, 0.0f, 0.0f, 0.6f});
    list_.AddText(text_, kPixelSize, corner + glm::vec2(6.0f, 0.0f), kPanelSize - glm::vec2(6.0f, 5.0f),
                  {1.0f, 1.0f, 0.6f, 1.0f});
    // Local counters, discarded afterwards, keep the overlay's own drawing out of the renderer's
    // figures.
    RenderStats stats;
    pass_->Draw(list_, framebufferSize, gpu, stats);
}

}  // namespace spn
