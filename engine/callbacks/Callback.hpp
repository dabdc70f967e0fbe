#pragma once
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.hpp"

namespace spn {

// One entry of a callback list: a member function of a target object, a free function, or
// any other callable. Two callbacks are equal when they name the same target and member
// function, or the same free function; a callable is equal only to copies of its own
// callback (its identity), so a lambda can be removed again through the value that added it.
// A callback whose target is a scene object or component does nothing once the target is
// destroyed, so a list never calls into a component that a scene load took away mid-call.
template <class... Args>
class Callback {
public:
    template <class T, class C>
    requires std::is_base_of_v<C, T> Callback(T* target, void (C::*method)(Args...))
        : kind_(Kind::Method), target_(static_cast<C*>(target)) {
        StoreMethod<C>(method);
        if constexpr (std::is_base_of_v<Object, T>) WatchLife(target);
    }
    template <class T, class C>
    requires std::is_base_of_v<C, T> Callback(T* target, void (C::*method)(Args...) const)
        : kind_(Kind::Method), target_(const_cast<C*>(static_cast<const C*>(target))) {
        StoreMethod<const C>(method);
        if constexpr (std::is_base_of_v<Object, T>) WatchLife(target);
    }
    Callback(void (*function)(Args...)) : kind_(Kind::Function), function_(function) {}
    template <class F>
    requires(std::invocable<F&, Args...> && !std::is_convertible_v<F, void (*)(Args...)> &&
             !std::is_same_v<std::remove_cvref_t<F>, Callback>) explicit Callback(F callable)
        : kind_(Kind::Callable), callable_(std::make_shared<const std::function<void(Args...)>>(std::move(callable))) {}

    void operator()(Args... args) const {
        if (watchesLife_ && life_.expired()) return;
        switch (kind_) {
            case Kind::Method:
                thunk_(target_, method_, args...);
                break;
            case Kind::Function:
                function_(args...);
                break;
            case Kind::Callable:
                (*callable_)(args...);
                break;
        }
    }

    bool operator==(const Callback& other) const {
        if (kind_ != other.kind_) return false;
        switch (kind_) {
            case Kind::Method:
                return target_ == other.target_ && thunk_ == other.thunk_ &&
                       std::memcmp(method_, other.method_, sizeof(method_)) == 0;
            case Kind::Function:
                return function_ == other.function_;
            case Kind::Callable:
                return callable_ == other.callable_;
        }
        return false;
    }

    // False once an object target is destroyed.
    bool IsLive() const { return !watchesLife_ || !life_.expired(); }
    // The target object of a member callback, else null.
    const void* Target() const { return target_; }

private:
    enum class Kind : unsigned char { Method, Function, Callable };
    struct Probe {};
    static constexpr size_t kMethodBytes = sizeof(void(Probe::*)());
    using Thunk = void (*)(void* target, const unsigned char* method, Args... args);

    template <class C, class M>
    void StoreMethod(M method) {
        static_assert(sizeof(M) <= kMethodBytes, "member function pointer larger than expected");
        std::memcpy(method_, &method, sizeof(M));
        thunk_ = [](void* target, const unsigned char* stored, Args... args) {
            M m;
            std::memcpy(&m, stored, sizeof(M));
            (static_cast<C*>(target)->*m)(args...);
        };
    }
    template <class T>
    void WatchLife(T* target) {
        life_ = static_cast<const Object*>(target)->LifeToken();
        watchesLife_ = true;
    }

    Kind kind_;
    bool watchesLife_ = false;
    void* target_ = nullptr;
    Thunk thunk_ = nullptr;
    alignas(void*) unsigned char method_[kMethodBytes] = {};
    void (*function_)(Args...) = nullptr;
    std::shared_ptr<const std::function<void(Args...)>> callable_;
    std::weak_ptr<Object*> life_;
};

}  // namespace spn
