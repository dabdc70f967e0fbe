#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/assets/Asset.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/reflect/AssetCodec.hpp"
#include "engine/reflect/FieldCodec.hpp"
#include "engine/reflect/OperationInfo.hpp"
#include "engine/reflect/RefCodec.hpp"
#include "engine/reflect/TypeName.hpp"

namespace spn {

// The parameter types an operation may take: how an Argument turns into each (From), how a
// value becomes an Argument (To), and how a scene file's constant is read and written.
// Anything else a scene field can hold (a vector, a record, a list) is passed boxed.
template <class P>
struct ParameterOf {};

// A constant read as a field of type P would be, then made an argument.
template <class P>
Argument ReadParameter(const Json& j, LoadContext& ctx) {
    P value{};
    FieldCodec<P>::Read(j, value, ctx);
    return ParameterOf<P>::To(value);
}
template <class P>
JsonValue WriteParameter(const Argument& a) {
    if constexpr (HasFieldWriter<P>) {
        if (auto value = ParameterOf<P>::From(a)) return FieldCodec<P>::Write(*value);
    }
    return JsonValue();
}

template <>
struct ParameterOf<bool> {
    static constexpr ArgumentKind kind = ArgumentKind::Bool;
    static std::optional<bool> From(const Argument& a) {
        if (auto* b = std::get_if<bool>(&a)) return *b;
        return std::nullopt;
    }
    static Argument To(bool v) { return v; }
};
template <>
struct ParameterOf<int> {
    static constexpr ArgumentKind kind = ArgumentKind::Int;
    static std::optional<int> From(const Argument& a) {
        if (auto* i = std::get_if<int>(&a)) return *i;
        if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
        return std::nullopt;
    }
    static Argument To(int v) { return v; }
};
template <>
struct ParameterOf<float> {
    static constexpr ArgumentKind kind = ArgumentKind::Float;
    static std::optional<float> From(const Argument& a) {
        if (auto* f = std::get_if<float>(&a)) return *f;
        if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
        return std::nullopt;
    }
    static Argument To(float v) { return v; }
};
template <>
struct ParameterOf<std::string> {
    static constexpr ArgumentKind kind = ArgumentKind::String;
    static std::optional<std::string> From(const Argument& a) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return std::nullopt;
    }
    static Argument To(const std::string& v) { return v; }
};
// Enums travel as their number; a scene file may name them.
template <class E>
requires std::is_enum_v<E>
struct ParameterOf<E> {
    static constexpr ArgumentKind kind = ArgumentKind::Int;
    static std::optional<E> From(const Argument& a) {
        if (auto i = ParameterOf<int>::From(a)) return static_cast<E>(*i);
        return std::nullopt;
    }
    static Argument To(E v) { return static_cast<int>(v); }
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

// A referenced constant: a component parameter needs that component on the object named (as
// a field of Ref<T> does); an object parameter takes an object or any component of one.
template <class T>
Argument ReadReferenceParameter(const Json& j, LoadContext& ctx) {
    if (j.is_null()) return Ref<Object>();
    if constexpr (std::is_base_of_v<Component, T>) {
        Ref<T> ref;
        FieldCodec<Ref<T>>::Read(j, ref, ctx);
        return Ref<Object>(ref.Get());
    } else {
        return Ref<Object>(ReadObjectOrComponent(j, ctx).target);
    }
}

template <class T>
struct ReferenceParameter {
    static constexpr ArgumentKind kind = ArgumentKind::Reference;
    static Argument Read(const Json& j, LoadContext& ctx) { return ReadReferenceParameter<T>(j, ctx); }
    static JsonValue Write(const Argument& a) {
        const auto* ref = std::get_if<Ref<Object>>(&a);
        return ref ? WriteObjectRef(ref->Get()) : JsonValue();
    }
};
template <class T>
struct ParameterOf<T*> : ReferenceParameter<T> {
    static std::optional<T*> From(const Argument& a) { return ReferenceTo<T>(a); }
    static Argument To(T* p) { return Ref<Object>(p); }
};
template <class T>
struct ParameterOf<Ref<T>> : ReferenceParameter<T> {
    static std::optional<Ref<T>> From(const Argument& a) {
        if (auto p = ReferenceTo<T>(a)) return Ref<T>(*p);
        return std::nullopt;
    }
    static Argument To(const Ref<T>& r) { return Ref<Object>(r.Get()); }
};

// Assets: a path in the file, loaded and checked for its type when the scene loads.
template <class A>
requires std::is_base_of_v<Asset, A>
struct ParameterOf<std::shared_ptr<A>> {
    static constexpr ArgumentKind kind = ArgumentKind::Asset;
    static std::optional<std::shared_ptr<A>> From(const Argument& a) {
        const auto* asset = std::get_if<std::shared_ptr<Asset>>(&a);
        if (!asset) return std::nullopt;
        if (!*asset) return std::shared_ptr<A>();
        if (auto typed = std::dynamic_pointer_cast<A>(*asset)) return typed;
        return std::nullopt;
    }
    static Argument To(const std::shared_ptr<A>& v) { return std::shared_ptr<Asset>(v); }
};

template <class T>
inline constexpr bool kIsRef = false;
template <class T>
inline constexpr bool kIsRef<Ref<T>> = true;
template <class T>
inline constexpr bool kIsSharedPtr = false;
template <class T>
inline constexpr bool kIsSharedPtr<std::shared_ptr<T>> = true;

// Every other type with a FieldCodec: vectors, colours, rotations, records, lists.
template <class P>
requires(HasFieldCodec<P> && !std::is_enum_v<P> && !kIsRef<P> && !kIsSharedPtr<P>) struct ParameterOf<P> {
    static constexpr ArgumentKind kind = ArgumentKind::Value;
    static std::optional<P> From(const Argument& a) {
        if (const auto* boxed = std::get_if<BoxedValue>(&a))
            if (const P* value = boxed->As<P>()) return *value;
        return std::nullopt;
    }
    static Argument To(const P& v) { return BoxedValue::Of(v); }
};

template <class P>
concept ReadsItsOwnConstants = requires(const Json& j, LoadContext& ctx, const Argument& a) {
    ParameterOf<P>::Read(j, ctx);
    ParameterOf<P>::Write(a);
};

// How a constant of P is read and written: by its parameter type where it says (references),
// else as a field of that type would be (an enum by name or number, an asset by path).
template <class P>
Argument ReadConstant(const Json& j, LoadContext& ctx) {
    if constexpr (ReadsItsOwnConstants<P>)
        return ParameterOf<P>::Read(j, ctx);
    else
        return ReadParameter<P>(j, ctx);
}
template <class P>
JsonValue WriteConstant(const Argument& a) {
    if constexpr (ReadsItsOwnConstants<P>)
        return ParameterOf<P>::Write(a);
    else
        return WriteParameter<P>(a);
}

template <class P>
concept OperationParameter = requires(const Argument& a) {
    ParameterOf<P>::kind;
    ParameterOf<P>::From(a);
};

template <class P>
ParameterInfo MakeParameter() {
    ParameterInfo p;
    p.kind = ParameterOf<P>::kind;
    p.typeName = TypeName<P>();
    p.read = &ReadConstant<P>;
    p.write = &WriteConstant<P>;
    return p;
}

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

// The parameters as values: member functions' own; callables take (T&, parameters...).
template <bool Member, class Tuple>
struct ParameterList;
template <class... A>
struct ParameterList<true, std::tuple<A...>> {
    using Type = std::tuple<std::remove_cvref_t<A>...>;
};
template <class Self, class... A>
struct ParameterList<false, std::tuple<Self, A...>> {
    using Type = std::tuple<std::remove_cvref_t<A>...>;
};

template <class... P, class F, class T, size_t... I>
bool CallWithArguments(const F& fn, T& self, std::span<const Argument> arguments, std::index_sequence<I...>) {
    (void)arguments;  // unused by operations without parameters
    std::tuple<std::optional<P>...> values{ParameterOf<P>::From(arguments[I])...};
    if (!(std::get<I>(values).has_value() && ...)) return false;
    std::invoke(fn, self, std::move(*std::get<I>(values))...);
    return true;
}

template <class T, class F, class... P>
OperationInfo BindOperation(std::string name, F fn, std::tuple<P...>*) {
    static_assert((OperationParameter<P> && ...),
                  "operation parameters are bool, int, float, std::string, an enum, Ref<T> or T*, an asset "
                  "(std::shared_ptr<A>), or another type that scene fields hold");
    OperationInfo op;
    op.name = std::move(name);
    op.parameters = {MakeParameter<P>()...};
    op.call = [fn](Object& target, std::span<const Argument> arguments) {
        T* self = dynamic_cast<T*>(&target);
        if (!self || arguments.size() != sizeof...(P)) return false;
        return CallWithArguments<P...>(fn, *self, arguments, std::index_sequence_for<P...>{});
    };
    return op;
}

// Binds `fn` (a member function of T or a base, or a callable taking T&, with any number of
// parameters) as operation `name`.
template <class T, class F>
OperationInfo MakeOperation(std::string name, F fn) {
    using Traits = OperationTraits<F>;
    if constexpr (Traits::isMember)
        static_assert(std::is_base_of_v<typename Traits::Class, T>, "not a member of this type");
    using Params = typename ParameterList<Traits::isMember, typename Traits::Params>::Type;
    return BindOperation<T>(std::move(name), std::move(fn), static_cast<Params*>(nullptr));
}

}  // namespace spn
