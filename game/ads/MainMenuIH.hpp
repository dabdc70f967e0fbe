#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn::game {

// The in-house promotion of the main menu. At its start it makes copies of the packaged
// promotion objects (the scene keeps them as templates): the full-screen promotion "Big" and
// the "Inhouse_Ads" panel unless in family mode, the in-house banner "Ban" always, and the ad
// network's own object of this flavour. The copies are "Big(Clone)", "Ban(Clone)"..., the
// names the ad facade looks for. When it is switched off (the menu is left) it hands the
// banner over to the networks and sets the fallback switch "POP".
class MainMenuIH final : public Component {
public:
    Ref<GameObject> Big;
    Ref<GameObject> Inhouse_Ads;
    Ref<GameObject> Ban;
    Ref<GameObject> SecondaryNetwork;  // the secondary network's packaged object
    Ref<GameObject> AltStoreNetwork;   // the same for the alternative store's network

    bool WantsUpdates() const override { return false; }
    void Start() override;
    void OnDisable() override;

    void banners();
    void banners2();
};

}  // namespace spn::game
