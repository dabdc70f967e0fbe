#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "packages/adnetworks/AdKind.hpp"

namespace spn {

class AdNetwork;

// Asks one ad network for one kind of full-screen ad, so that a scene can wire ads to its own
// events (a button's click, a tween's end). Show puts up a loaded ad at once; with none loaded
// it starts a load and shows the ad when the load comes in. A failed load drops the request
// (the network logs why). With loadOnStart the ad is already loading before anyone asks.
class AdTrigger final : public Component {
public:
    AdNetworkKind network = AdNetworkKind::Secondary;
    AdKind kind = AdKind::Interstitial;
    std::string unitId;  // empty: the network's own
    bool loadOnStart = true;

    bool WantsUpdates() const override { return false; }
    void Start() override;

    // --- operations (registered; scene events call them) ---
    void Load();
    void Show();

    // A Show is waiting for its load.
    bool IsWaitingToShow() const { return showWhenLoaded_; }

private:
    AdNetwork& Network() const;
    // Hears the loads of this trigger's network and kind, once.
    void Listen();

    bool listening_ = false;
    bool showWhenLoaded_ = false;
};

}  // namespace spn
