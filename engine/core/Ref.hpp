#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Object.hpp"

namespace spn {

// A weak handle to a scene object or component: reads as empty once its target is
// destroyed, so "the stored instance if it is live" is simply `if (ref)`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Reset(other.Get()); }

    void Reset(T* target = nullptr) {
        if (target == nullptr) {
            token_.reset();
            ptr_ = nullptr;
            return;
        }
        token_ = static_cast<const Object*>(target)->LifeToken();
        ptr_ = target;
    }

    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Equal when they name the same target, or are both empty (a dead ref is empty).
    template <class U>
    bool operator==(const Ref<U>& other) const { return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get()); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    std::weak_ptr<Object*> token_;
    T* ptr_ = nullptr;
};

// A dynamic cast that respects liveness: empty when the target is gone or of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) { return Ref<T>(dynamic_cast<T*>(ref.Get())); }

}  // namespace spn
