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
    // Every object is indexed at its place, once, and owns the transform it points to.
    if (objectIndex_.size() != objects_.size())
        broken.push_back(fmt::format("{} objects but {} in the index", objects_.size(), objectIndex_.size()));
    std::vector<const Transform*> live;
    live.reserve(objects_.size());
    for (size_t i = 0; i < objects_.size(); ++i) {
        const GameObject& go = *objects_[i];
        const auto at = objectIndex_.find(&go);
        if (at == objectIndex_.end() || at->second != i)
            broken.push_back(fmt::format("{} at {} is not indexed there", Named(go), i));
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
        ++listed[objectIndex_.at(&t->gameObject())];
        return true;
    };
    for (const Transform* root : roots_) list(root, nullptr, "the roots");
    for (const Transform* t : live)
        for (const Transform* child : t->children_) list(child, t, Named(t->gameObject()));
    for (size_t i = 0; i < objects_.size(); ++i)
        if (listed[i] != 1 && isLive(objects_[i]->transform_))
            broken.push_back(fmt::format("{} is listed {} times among roots and children", Named(*objects_[i]), listed[i]));
    if (!broken.empty()) return;  // the walk below trusts the links

    // Walked from the roots, the tree reaches every object (no cycle cut off), and each is
    // active in the hierarchy exactly when it and its parents are active.
    size_t reached = 0;
    std::vector<const Transform*> pending(roots_.rbegin(), roots_.rend());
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
    // Each on component that wants updates sits in the slot it names; nothing else is listed
    // (counting them proves that no destroyed component is left in the list).
    size_t listed = 0;
    for (const auto& object : objects_)
        for (const auto& c : object->components_) {
            const auto who = [&] { return fmt::format("a component of {}", Named(*object)); };
            if (c->gameObject_ != object.get()) broken.push_back(who() + " names another object as its own");
            // While activation is suspended, components wait to be brought in line.
            const bool shouldBeOn = object->activeInHierarchy_ && c->enabled_ && !c->destroyPending_;
            if (activationSuspended_ == 0 && c->isOn_ != shouldBeOn)
                broken.push_back(fmt::format("{} is {} but should be {}", who(), c->isOn_ ? "on" : "off",
                                             shouldBeOn ? "on" : "off"));
            if (c->activeSlot_ < 0) {
                if (c->isOn_ && c->WantsUpdates()) broken.push_back(who() + " is on but not in the update list");
                continue;
            }
            const auto slot = static_cast<size_t>(c->activeSlot_);
            if (slot >= updateList_.size() || updateList_[slot] != c.get()) {
                broken.push_back(fmt::format("{} names update slot {}, which holds something else", who(), slot));
                continue;
            }
            ++listed;
            if (!c->isOn_) broken.push_back(who() + " is in the update list but not on");
        }
    const auto holes = static_cast<size_t>(std::count(updateList_.begin(), updateList_.end(), nullptr));
    if (updateList_.size() - holes != listed)
        broken.push_back(fmt::format("the update list holds {} components but {} components name a slot in it",
                                     updateList_.size() - holes, listed));
    if (holes != updateHoles_)
        broken.push_back(fmt::format("the update list counts {} holes but has {}", updateHoles_, holes));
    if (activationSuspended_ == 0 && !awaitingActivation_.empty())
        broken.push_back(fmt::format("{} objects wait for an activation that is not suspended", awaitingActivation_.size()));
}

}  // namespace spn
