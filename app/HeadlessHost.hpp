#pragma once
#include <memory>

#include "engine/host/FrameHost.hpp"
#include "engine/host/HostOptions.hpp"

namespace spn {

// Frames without a window: a fixed frame time so runs repeat, no device events (input
// comes from a script), and the recording platform services, set up as the flags ask.
class HeadlessHost final : public FrameHost {
public:
    explicit HeadlessHost(const HostOptions& options);

    bool Open(World& world) override;
    bool BeginFrame(World&) override { return true; }
    float FrameSeconds() override { return frameSeconds_; }
    void EndFrame(World&) override {}
    bool Screenshot(World& world, const std::filesystem::path& file) override;
    void Close(World&) override {}

private:
    HostOptions options_;
    float frameSeconds_;
};

// Runs frames without a window at the fixed frame time of the options (1/60 s unless given).
std::unique_ptr<FrameHost> MakeHeadlessHost(const HostOptions& options);

}  // namespace spn
