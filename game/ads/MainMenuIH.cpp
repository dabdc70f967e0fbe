/*
 * Start() fills the menu with copies of packaged objects, picked by two stored settings, and
 * OnDisable() runs banners() and then banners2() as the menu goes away. The first swaps the
 * in-house banner for a network's, the second sets the fallback switch and hides tiles. The two
 * halves share no fields: they meet through the settings store and through names such as
 * "Ban(Clone)" looked up in the world.
 */
#include "game/ads/MainMenuIH.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/ads/AddIds.hpp"
#include "game/ads/AddsCalling.hpp"
#include "game/core/SettingsKeys.hpp"
#include "packages/adnetworks/AdNetworks.hpp"

namespace spn::game {

namespace {

constexpr glm::vec2 kAltStoreBannerSize{400.0f, 70.0f};

void Copy(const Ref<GameObject>& packaged) {
    if (GameObject* original = packaged.Get()) Instantiate(*original);
}

// A null parent, as when a lookup by name finds nothing, or a null child is passed over, so
// callers need no check.
void SetChildActive(GameObject* parent, int index, bool active) {
    if (Transform* child = parent ? parent->transform().GetChild(index) : nullptr)
        child->gameObject().SetActive(active);
}

}  // namespace

void MainMenuIH::Start() {
    SettingsStore& prefs = world().prefs();
    if (prefs.GetInt(keys::kFamily) != 1) {
        Copy(Big);
        Copy(Inhouse_Ads);
    }
    Copy(Ban);
    Copy(prefs.GetInt(keys::kAltStore) != 0 ? AltStoreNetwork : SecondaryNetwork);
}

void MainMenuIH::OnDisable() {
    banners();
    banners2();
}

void MainMenuIH::banners() {
    World& w = world();
    const int mode = w.prefs().GetInt(keys::kBanner);
    // With any mode but 1 or 2 the in-house banner is left as it is and no network is asked.
    if (mode != 1 && mode != 2) return;
    SetChildActive(w.Find("Ban(Clone)"), 0, false);
    if (w.prefs().GetInt(keys::kAltStore) == 0) {
        AddsCalling::Top_Banner(w);
        return;
    }
    AdNetworks& ads = w.Get<AdNetworks>();
    BannerRequest request;
    request.name = "defaultBanner";
    request.unitId = ads.identifiers().Get(AddIds::AltStoreBannerId);
    request.position = AdPosition::Top;
    request.size = kAltStoreBannerSize;
    ads.primary().ShowBanner(std::move(request));
}

void MainMenuIH::banners2() {
    World& w = world();
    // Written before the family test, so the switch is set in family mode too, where the tiles are
    // left alone.
    w.prefs().SetInt(keys::kFallbackAds, 1);
    if (w.prefs().GetInt(keys::kFamily) == 1) return;
    GameObject* tiles = w.Find("2");
    for (int i = 0; i < 3; ++i) SetChildActive(tiles, i, false);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::MainMenuIH, [](spn::TypeBuilder<spn::game::MainMenuIH>& t) {
    using spn::game::MainMenuIH;
    t.Field("Big", &MainMenuIH::Big);
    t.Field("Inhouse_Ads", &MainMenuIH::Inhouse_Ads);
    t.Field("Ban", &MainMenuIH::Ban);
    t.Field("SecondaryNetwork", &MainMenuIH::SecondaryNetwork);
    t.Field("AltStoreNetwork", &MainMenuIH::AltStoreNetwork);
    t.Operation("banners", &MainMenuIH::banners);
    t.Operation("banners2", &MainMenuIH::banners2);
})
