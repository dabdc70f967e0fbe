// The world's checks of its own bookkeeping: what the test build runs after every frame.
// They read only through pointers they have proved live first, so a broken world is
// reported rather than crashed into.
#include <algorithm>

#include <fmt/format.h>

#include "engine/core/World.hpp"

namespace spn {

namespace {

std::string Named(const GameObject& object) { return fmt::format("object '{}'", object.name); }

}  // namespace

std::vector<std::string> World::CheckInvariants() const {
    std::vector<std::string> broken;
    CheckTree(broken);
    CheckUpdateList(broken);
    for (const WorldSystem* system : systems_) system->CheckInvariants(broken);
    return broken;
}

void World::CheckTree(std::vector<std::string>& broken) const {
    // Every object knows its place in the list of objects and owns the transform it points to.
    std::vector<const Transform*> live;
    live.reserve(objects_.size());
    bool indexed = true;
    for (size_t i = 0; i < objects_.size(); ++i) {
        const GameObject& go = *objects_[i];
        if (go.worldIndex_ != i) {
            broken.push_back(fmt::format("{} at {} is not indexed there", Named(go), i));
            indexed = false;
        }
        if (go.components_.empty() || go.components_.front().get() != go.transform_ || go.transform_->gameObject_ != &go)
            broken.push_back(Named(go) + " does not own its transform as its first component");
        else
            live.push_back(go.transform_);
    }
    std::sort(live.begin(), live.end());
    const auto isLive = [&](const Transform* t) { return std::binary_search(live.begin(), live.end(), t); };

    // Each object is listed once, among its parent's children or, without a parent, among the roots.
    std::vector<int> listed(objects_.size(), 0);
    const auto list = [&](const Transform* t, const Transform* expectedParent, const std::string& where) {
        if (!isLive(t)) {
            broken.push_back(where + " lists a transform that is not a live object's");
            return false;
        }
        if (t->parent_ != expectedParent)
            broken.push_back(fmt::format("{} is listed under {} but its parent says otherwise", Named(t->gameObject()), where));
        if (indexed) ++listed[t->gameObject().worldIndex_];
        return true;
    };
    // The roots may hold holes, counted; each root knows its slot.
    size_t holes = 0;
    for (size_t slot = 0; slot < roots_.size(); ++slot) {
        const Transform* root = roots_[slot];
        if (!root) {
            ++holes;
            continue;
        }
        if (list(root, nullptr, "the roots") && root->rootSlot_ != static_cast<int32_t>(slot))
            broken.push_back(
                fmt::format("{} is root {} but names root slot {}", Named(root->gameObject()), slot, root->rootSlot_));
    }
    if (holes != rootHoles_) broken.push_back(fmt::format("the roots count {} holes but have {}", rootHoles_, holes));
    for (const Transform* t : live)
        for (const Transform* child : t->children_) list(child, t, Named(t->gameObject()));
    for (size_t i = 0; i < objects_.size() && indexed; ++i)
        if (listed[i] != 1 && isLive(objects_[i]->transform_))
            broken.push_back(fmt::format("{} is listed {} times among roots and children", Named(*objects_[i]), listed[i]));
    if (!broken.empty()) return;  // the walk below trusts the links

    // Walked from the roots, the tree reaches every object (no cycle cut off), and each is
    // active in the hierarchy exactly when it and its parents are active.
    size_t reached = 0;
    std::vector<const Transform*> pending;
    for (auto root = roots_.rbegin(); root != roots_.rend(); ++root)
        if (*root) pending.push_back(*root);
    while (!pending.empty() && reached <= objects_.size()) {
        const Transform* t = pending.back();
        pending.pop_back();
        ++reached;
        const GameObject& go = t->gameObject();
        const bool expected = go.activeSelf_ && !go.destroyPending_ && (!t->parent_ || t->parent_->gameObject().activeInHierarchy_);
        if (go.activeInHierarchy_ != expected)
            broken.push_back(fmt::format("{} is {} in the hierarchy but should be {}", Named(go),
                                         go.activeInHierarchy_ ? "active" : "inactive", expected ? "active" : "inactive"));
        pending.insert(pending.end(), t->children_.rbegin(), t->children_.rend());
    }
    if (reached != objects_.size())
        broken.push_back(fmt::format("the roots reach {} of {} objects", reached, objects_.size()));
}

void World::CheckUpdateList(std::vector<std::string>& broken) const {
    // Each on component that wants updates sits, for each hook its class overrides, in the slot
    // of that hook's list it names; nothing else is listed (counting them proves that no
    // destroyed component is left in a list).
    static constexpr const char* kListName[kFrameHookCount] = {"fixed update", "update", "late update"};
    std::array<size_t, kFrameHookCount> listed{};
    for (const auto& object : objects_)
        for (const auto& c : object->components_) {
            const auto who = [&] { return fmt::format("a component of {}", Named(*object)); };
            if (c->gameObject_ != object.get()) broken.push_back(who() + " names another object as its own");
            // While activation is suspended, components wait to be brought in line.
            const bool shouldBeOn = object->activeInHierarchy_ && c->enabled_ && !c->destroyPending_;
            if (activationSuspended_ == 0 && c->isOn_ != shouldBeOn)
                broken.push_back(fmt::format("{} is {} but should be {}", who(), c->isOn_ ? "on" : "off",
                                             shouldBeOn ? "on" : "off"));
            const FrameHooks hooks = c->WantsUpdates() ? c->frameHooks_ : FrameHooks{0};
            for (size_t h = 0; h < kFrameHookCount; ++h) {
                const int32_t slotNamed = c->hookSlots_[h];
                if (slotNamed < 0) {
                    if (c->isOn_ && (hooks & (1u << h)))
                        broken.push_back(fmt::format("{} is on but not in the {} list", who(), kListName[h]));
                    continue;
                }
                const auto slot = static_cast<size_t>(slotNamed);
                if (slot >= hookLists_[h].size() || hookLists_[h][slot] != c.get()) {
                    broken.push_back(
                        fmt::format("{} names {} slot {}, which holds something else", who(), kListName[h], slot));
                    continue;
                }
                ++listed[h];
                if (!c->isOn_) broken.push_back(fmt::format("{} is in the {} list but not on", who(), kListName[h]));
                if (!(hooks & (1u << h)))
                    broken.push_back(
                        fmt::format("{} is in the {} list but its class has no such hook", who(), kListName[h]));
            }
        }
    for (size_t h = 0; h < kFrameHookCount; ++h) {
        const auto& list = hookLists_[h];
        const auto holes = static_cast<size_t>(std::count(list.begin(), list.end(), nullptr));
        if (list.size() - holes != listed[h])
            broken.push_back(fmt::format("the {} list holds {} components but {} components name a slot in it",
                                         kListName[h], list.size() - holes, listed[h]));
        if (holes != hookHoles_[h])
            broken.push_back(fmt::format("the {} list counts {} holes but has {}", kListName[h], hookHoles_[h], holes));
    }
    // Waiting objects know their slots; holes are those destroyed while waiting.
    size_t waiting = 0;
    for (size_t slot = 0; slot < awaitingActivation_.size(); ++slot)
        if (const GameObject* go = awaitingActivation_[slot]) {
            ++waiting;
            if (go->awaitingSlot_ != static_cast<int32_t>(slot))
                broken.push_back(fmt::format("{} waits for activation in slot {} but names slot {}", Named(*go), slot,
                                             go->awaitingSlot_));
        }
    if (activationSuspended_ == 0 && waiting > 0)
        broken.push_back(fmt::format("{} objects wait for an activation that is not suspended", waiting));
}

}  // namespace spn
