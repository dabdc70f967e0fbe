#pragma once
#include "app/AppOptions.hpp"
#include "app/FrameHost.hpp"

namespace spn {

// Frames without a window: a fixed frame time so runs repeat, no device events (input
// comes from a script), and the recording platform services, set up as the flags ask.
class HeadlessHost final : public FrameHost {
public:
    explicit HeadlessHost(const AppOptions& options);

    bool Open(World& world) override;
    bool BeginFrame(World&) override { return true; }
    float FrameSeconds() override { return frameSeconds_; }
    void EndFrame(World&) override {}
    bool Screenshot(World& world, const std::filesystem::path& file) override;
    void Close(World&) override {}

private:
    AppOptions options_;
    float frameSeconds_;
};

}  // namespace spn
