#pragma once
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/core/GameObject.hpp"
#include "engine/reflect/OperationInfo.hpp"
#include "engine/reflect/TypeName.hpp"

namespace spn {

// The parameter types an operation may take, and how an Argument turns into each.
template <class P>
struct ParameterOf;

template <>
struct ParameterOf<bool> {
    static constexpr ArgumentKind kind = ArgumentKind::Bool;
    static std::optional<bool> From(const Argument& a) {
        if (auto* b = std::get_if<bool>(&a)) return *b;
        return std::nullopt;
    }
};
template <>
struct ParameterOf<int> {
    static constexpr ArgumentKind kind = ArgumentKind::Int;
    static std::optional<int> From(const Argument& a) {
        if (auto* i = std::get_if<int>(&a)) return *i;
        if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
        return std::nullopt;
    }
};
template <>
struct ParameterOf<float> {
    static constexpr ArgumentKind kind = ArgumentKind::Float;
    static std::optional<float> From(const Argument& a) {
        if (auto* f = std::get_if<float>(&a)) return *f;
        if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
        return std::nullopt;
    }
};
template <>
struct ParameterOf<std::string> {
    static constexpr ArgumentKind kind = ArgumentKind::String;
    static std::optional<std::string> From(const Argument& a) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return std::nullopt;
    }
};
template <class E>
requires std::is_enum_v<E>
struct ParameterOf<E> {
    static constexpr ArgumentKind kind = ArgumentKind::Int;
    static std::optional<E> From(const Argument& a) {
        if (auto i = ParameterOf<int>::From(a)) return static_cast<E>(*i);
        return std::nullopt;
    }
};

// A reference to T from whatever the argument names: T itself, T's object, or T on that object.
template <class T>
std::optional<T*> ReferenceTo(const Argument& a) {
    const auto* ref = std::get_if<Ref<Object>>(&a);
    if (!ref) return std::nullopt;
    Object* target = ref->Get();
    if (!target) return static_cast<T*>(nullptr);
    if (auto* exact = dynamic_cast<T*>(target)) return exact;
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* c = dynamic_cast<Component*>(target)) return &c->gameObject();
    } else if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* go = dynamic_cast<GameObject*>(target))
            if (T* found = go->GetComponent<T>()) return found;
    }
    return std::nullopt;
}

template <class T>
struct ParameterOf<T*> {
    static constexpr ArgumentKind kind = ArgumentKind::Reference;
    static std::optional<T*> From(const Argument& a) { return ReferenceTo<T>(a); }
};
template <class T>
struct ParameterOf<Ref<T>> {
    static constexpr ArgumentKind kind = ArgumentKind::Reference;
    static std::optional<Ref<T>> From(const Argument& a) {
        if (auto p = ReferenceTo<T>(a)) return Ref<T>(*p);
        return std::nullopt;
    }
};

// What a callable bound as an operation looks like: the class it runs on and its parameters.
template <class F>
struct OperationTraits : OperationTraits<decltype(&F::operator())> {
    static constexpr bool isMember = false;
};
template <class R, class C, class... A>
struct OperationTraits<R (C::*)(A...)> {
    using Class = C;
    using Params = std::tuple<A...>;
    static constexpr bool isMember = true;
};
template <class R, class C, class... A>
struct OperationTraits<R (C::*)(A...) const> : OperationTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct OperationTraits<R (C::*)(A...) noexcept> : OperationTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct OperationTraits<R (C::*)(A...) const noexcept> : OperationTraits<R (C::*)(A...)> {};

template <class Tuple, size_t I, bool Member>
struct ParamAt;
// Member functions: the parameters are the operation's; lambdas take (T&, parameters...).
template <class... A, size_t I>
struct ParamAt<std::tuple<A...>, I, true> {
    using Type = std::remove_cvref_t<std::tuple_element_t<I, std::tuple<A...>>>;
};
template <class... A, size_t I>
struct ParamAt<std::tuple<A...>, I, false> {
    using Type = std::remove_cvref_t<std::tuple_element_t<I + 1, std::tuple<A...>>>;
};

// Binds `fn` (a member function of T or a base, or a callable taking T&) as operation `name`.
template <class T, class F>
OperationInfo MakeOperation(std::string name, F fn) {
    using Traits = OperationTraits<F>;
    constexpr size_t paramCount = std::tuple_size_v<typename Traits::Params> - (Traits::isMember ? 0 : 1);
    static_assert(paramCount <= 1, "operations take no argument or one");
    if constexpr (Traits::isMember)
        static_assert(std::is_base_of_v<typename Traits::Class, T>, "not a member of this type");

    OperationInfo op;
    op.name = std::move(name);
    if constexpr (paramCount == 0) {
        op.call = [fn](Object& target, const Argument&) {
            T* self = dynamic_cast<T*>(&target);
            if (!self) return false;
            std::invoke(fn, *self);
            return true;
        };
    } else {
        using P = typename ParamAt<typename Traits::Params, 0, Traits::isMember>::Type;
        static_assert(
            requires { ParameterOf<P>::kind; },
            "operation parameters are bool, int, float, std::string, an enum, Ref<T> or T*");
        op.argument = ParameterOf<P>::kind;
        op.argumentType = TypeName<P>();
        op.call = [fn](Object& target, const Argument& argument) {
            T* self = dynamic_cast<T*>(&target);
            if (!self) return false;
            auto value = ParameterOf<P>::From(argument);
            if (!value) return false;
            std::invoke(fn, *self, std::move(*value));
            return true;
        };
    }
    return op;
}

}  // namespace spn
