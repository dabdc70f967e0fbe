#pragma once
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.hpp"

namespace spn {

// The on components of one type, in the order they came on, and the pass a system makes over
// them every frame (animators, timelines, tweens, IK solvers, camera brains). A component adds
// itself in OnEnable and removes itself in OnDisable.
template <class T>
class ComponentTicker {
public:
    void Add(T& component) {
        if (std::find(components_.begin(), components_.end(), &component) == components_.end())
            components_.push_back(&component);
    }
    void Remove(T& component) { std::erase(components_, &component); }

    // Calls `tick` on each component that is still on, over a snapshot taken first: a tick may
    // switch others on or off, or destroy them. With `before`, the snapshot is put in that
    // (stable) order first.
    template <class F, class Before = std::nullptr_t>
    void Tick(F&& tick, Before before = nullptr) {
        running_.assign(components_.begin(), components_.end());
        if constexpr (!std::is_null_pointer_v<Before>)
            std::stable_sort(running_.begin(), running_.end(),
                             [&](const Ref<T>& a, const Ref<T>& b) { return before(*a, *b); });
        for (const Ref<T>& ref : running_)
            if (T* c = ref.Get(); c && c->isActiveAndEnabled()) tick(*c);
        running_.clear();
    }

private:
    std::vector<T*> components_;  // each removes itself when it turns off
    std::vector<Ref<T>> running_;
};

}  // namespace spn
