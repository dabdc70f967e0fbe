/*
 * Gives the scene tests their shared journal, the bodies of the probe components and the
 * registrations that let scene files name these types. Holder's operations turn their arguments
 * into text so that a test can compare whole calls, and SceneSwitcher asks for a scene change from
 * within its own update.
 */
#include "SceneProbes.hpp"

#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/scene/SceneManager.hpp"

namespace spn::scene_test {

// The list is made on the first call and lives as long as the process, so entries carry over
// between tests unless someone clears it, as SceneFixture does.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void SceneSwitcher::Update() {
    if (next.empty()) return;
    // The name is taken out before the load, so later updates find next empty and return instead
    // of asking again.
    const std::string scene = std::move(next);
    next.clear();
    world().Get<SceneManager>().LoadScene(scene);
    ++updatesAfterLoad;  // this component must still be here after asking
}

void Holder::Stick(std::shared_ptr<Sticker> s) { calls.push_back("Stick(" + (s ? s->text : "null") + ")"); }

void Holder::Shake(float amount, float duration) {
    calls.push_back("Shake(" + std::to_string(amount) + ", " + std::to_string(duration) + ")");
}

void Holder::Place(Transform* where, glm::vec3 offset, std::shared_ptr<Sticker> s) {
    calls.push_back("Place(" + (where ? where->gameObject().name : "null") + ", " + std::to_string(offset.y) + ", " +
                    (s ? s->text : "null") + ")");
}

}  // namespace spn::scene_test

using namespace spn;
using namespace spn::scene_test;

SPN_REGISTER_COMPONENT(Lifecycle, [](TypeBuilder<Lifecycle>& t) { t.Field("peer", &Lifecycle::peer); });
SPN_REGISTER_COMPONENT(SceneSwitcher, [](TypeBuilder<SceneSwitcher>& t) { t.Field("next", &SceneSwitcher::next); });
// These strings are the names that scene files and persistent listeners use. bumped and calls are
// not registered, so they are not among the fields that reflection can set.
SPN_REGISTER_COMPONENT(Holder, [](TypeBuilder<Holder>& t) {
    t.Field("count", &Holder::count);
    t.Field("speed", &Holder::speed);
    t.Field("label", &Holder::label);
    t.Field("target", &Holder::target);
    t.Field("anchor", &Holder::anchor);
    t.Field("probe", &Holder::probe);
    t.Field("sticker", &Holder::sticker);
    t.Field("onFire", &Holder::onFire);
    t.Operation("Bump", &Holder::Bump);
    t.Operation("Stick", &Holder::Stick);
    t.Operation("Shake", &Holder::Shake);
    t.Operation("Place", &Holder::Place);
});

SPN_REGISTER_ASSET_LOADER(Sticker, [](AssetLoad& load) -> std::shared_ptr<Sticker> {
    const Json* json = load.ReadJson();
    if (!json) return nullptr;
    // The key is looked up only once it is known to exist, and get runs only on a string. Other
    // input is reported through Fail and yields no sticker.
    if (!json->contains("text") || !(*json)["text"].is_string()) {
        load.Fail("a sticker needs its \"text\"", json);
        return nullptr;
    }
    auto sticker = std::make_shared<Sticker>();
    sticker->text = (*json)["text"].get<std::string>();
    return sticker;
});
