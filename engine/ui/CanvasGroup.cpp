/*
 * Works out how the canvas groups on an object and its ancestors combine. The three static queries
 * share one climb, ForEachGroup, and differ only in how they fold each group's value, starting
 * from full alpha or true when no group applies.
 */
#include "engine/ui/CanvasGroup.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

namespace {

// Visits the enabled groups that apply to `object`, nearest first, until one ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            visit(*group);
            // The stop takes effect only after this object's other groups have been visited, so
            // their order does not matter.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    // Each alpha is clamped before multiplying, so 2 counts as 1, and two nested groups at 0.5
    // give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::CanvasGroup, [](spn::TypeBuilder<spn::CanvasGroup>& t) {
    using spn::CanvasGroup;
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
})
