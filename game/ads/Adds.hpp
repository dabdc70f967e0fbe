#pragma once
#include "engine/core/Component.hpp"
#include "game/core/Singleton.hpp"

namespace spn::game {

// The ad bootstrap, placed in the first scene: at creation it writes the ad switches of this
// build flavour to the settings store and starts the mediation network; at its start it stays
// for the whole run (it survives scene loads), keeps the display awake, and starts the other
// networks and their first loads. It also carries the banner chain: a secondary banner that
// fails gives way to the primary network's, and a primary banner that fails to the in-house one.
// A second bootstrap (its scene opened again) removes itself and leaves the first running.
class Adds final : public Component, public Singleton<Adds> {
public:
    bool SmartBanner = false;
    bool TopBanner = false;
    bool IsFamily = false;
    bool IsAltStore = false;

    bool WantsUpdates() const override { return false; }
    void Awake() override;
    void Start() override;

private:
    void ListenToBanners();
    bool duplicate_ = false;
};

}  // namespace spn::game
