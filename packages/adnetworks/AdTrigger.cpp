#include "packages/adnetworks/AdTrigger.hpp"

#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/adnetworks/AdNetworks.hpp"

namespace spn {

AdNetwork& AdTrigger::Network() const { return world().Get<AdNetworks>().Network(network); }

void AdTrigger::Start() {
    if (loadOnStart) Load();
}

void AdTrigger::Listen() {
    if (listening_) return;
    listening_ = true;
    AdNetwork& source = Network();
    // Tied to this component, so a trigger destroyed while its load runs is not called.
    source.AddListener(*this, AdEventType::Loaded, kind, [this](const AdEvent&) {
        if (!showWhenLoaded_) return;
        showWhenLoaded_ = false;
        Network().Show(kind);
    });
    source.AddListener(*this, AdEventType::FailedToLoad, kind, [this](const AdEvent&) { showWhenLoaded_ = false; });
}

void AdTrigger::Load() {
    Listen();
    Network().Load(kind, unitId);
}

void AdTrigger::Show() {
    Listen();
    AdNetwork& source = Network();
    if (source.IsLoaded(kind)) {
        showWhenLoaded_ = false;
        source.Show(kind);
        return;
    }
    // Refusals (a kind the network does not serve, a network not started) are logged by the load.
    showWhenLoaded_ = true;
    source.Load(kind, unitId);
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::AdTrigger, [](spn::TypeBuilder<spn::AdTrigger>& t) {
    using spn::AdTrigger;
    t.Field("network", &AdTrigger::network);
    t.Field("kind", &AdTrigger::kind);
    t.Field("unitId", &AdTrigger::unitId);
    t.Field("loadOnStart", &AdTrigger::loadOnStart);
    t.Operation("Load", &AdTrigger::Load);
    t.Operation("Show", &AdTrigger::Show);
})
