#pragma once
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Object.hpp"

namespace spn {

// A captureless lambda: made afresh wherever it is called.
template <class F>
concept StatelessCall = std::is_empty_v<F> && std::is_default_constructible_v<F>;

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
    Callback(void (*function)(Args...)) : kind_(Kind::Function) {
        std::memcpy(code_, &function, sizeof(function));
        thunk_ = [](void*, const unsigned char* stored, Args... args) {
            void (*f)(Args...);
            std::memcpy(&f, stored, sizeof(f));
            f(args...);
        };
    }
    template <class F>
    requires(std::invocable<F&, Args...> && !std::is_convertible_v<F, void (*)(Args...)> &&
             !std::is_same_v<std::remove_cvref_t<F>, Callback>) explicit Callback(F callable)
        : kind_(Kind::Callable), callable_(std::make_shared<const std::function<void(Args...)>>(std::move(callable))) {
        target_ = const_cast<std::function<void(Args...)>*>(callable_.get());
        thunk_ = [](void* target, const unsigned char*, Args... args) {
            (*static_cast<const std::function<void(Args...)>*>(target))(args...);
        };
    }

    // The same callback as Callback(target, Method), called through `call`: a captureless
    // lambda that calls Method on its argument, `[](T& t) { t.Method(); }`. Written where the
    // target's class is known, it calls straight into a final class, where a member pointer
    // always goes through the class's table of virtual functions.
    template <auto Method, class T, StatelessCall Call>
    static Callback Of(T* target, Call) {
        using C = std::remove_const_t<typename MemberOf<decltype(Method)>::Class>;
        Callback callback(target, Method);
        callback.thunk_ = [](void* self, const unsigned char*, Args... args) {
            Call{}(*static_cast<T*>(static_cast<C*>(self)), args...);
        };
        return callback;
    }

    void operator()(Args... args) const {
        if (watchesLife_ && life_.expired()) return;
        thunk_(target_, code_, args...);
    }

    // A callback is its target and code: a member function's target is never null and its code
    // never all zero, a free function's target is null, a callable's target is the callable
    // and its code zero. One object's member pointers that agree byte for byte call the same
    // function (or the same virtual slot), whatever class they were taken through.
    bool operator==(const Callback& other) const {
        return target_ == other.target_ && std::memcmp(code_, other.code_, sizeof(code_)) == 0;
    }
    // Equal callbacks hash alike.
    size_t Hash() const {
        const size_t code = std::hash<std::string_view>{}({reinterpret_cast<const char*>(code_), sizeof(code_)});
        return code ^ (std::hash<const void*>{}(target_) + 0x9e3779b97f4a7c15ull + (code << 6) + (code >> 2));
    }

    // False once an object target is destroyed.
    bool IsLive() const { return !watchesLife_ || !life_.expired(); }
    // The target object of a member callback, else null.
    const void* Target() const { return kind_ == Kind::Method ? target_ : nullptr; }

private:
    template <class...>
    friend class CallbackList;
    enum class Kind : unsigned char { Method, Function, Callable };
    template <class M>
    struct MemberOf;
    template <class C>
    struct MemberOf<void (C::*)(Args...)> {
        using Class = C;
    };
    template <class C>
    struct MemberOf<void (C::*)(Args...) const> {
        using Class = const C;
    };
    struct Probe {};
    static constexpr size_t kCodeBytes = sizeof(void(Probe::*)());
    using Thunk = void (*)(void* target, const unsigned char* code, Args... args);

    template <class C, class M>
    void StoreMethod(M method) {
        static_assert(sizeof(M) <= kCodeBytes, "member function pointer larger than expected");
        std::memcpy(code_, &method, sizeof(M));
        thunk_ = [](void* target, const unsigned char* stored, Args... args) {
            M m;
            std::memcpy(&m, stored, sizeof(M));
            (static_cast<C*>(target)->*m)(args...);
        };
    }
    template <class T>
    void WatchLife(T* target) {
        const Object* object = static_cast<const Object*>(target);
        life_ = object->LifeToken();
        expiries_ = object->ExpiryCount();
        watchesLife_ = true;
    }

    // What a call reads comes first.
    Kind kind_;
    bool watchesLife_ = false;
    Thunk thunk_ = nullptr;
    void* target_ = nullptr;
    alignas(void*) unsigned char code_[kCodeBytes] = {};  // the member or free function
    std::weak_ptr<Object*> life_;
    const uint64_t* expiries_ = nullptr;  // the target's world's count of tokens gone, while life_ is held
    std::shared_ptr<const std::function<void(Args...)>> callable_;
};

}  // namespace spn
