/*
 * Builds the FieldInfo callbacks that read, check, write and copy one field of an owner known only
 * as a void pointer. The owner policy restores the type, and FieldCodec does the conversion for
 * the field's value type. Member fields are changed in place, while accessor fields go through a
 * temporary value and the setter.
 */
#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "engine/reflect/FieldCodec.hpp"
#include "engine/reflect/FieldInfo.hpp"
#include "engine/reflect/TypeName.hpp"

namespace spn {

// How a builder turns the `void* owner` of FieldInfo back into its type.
template <class T>
struct RecordOwner {
    // The pointer must have been made from a T pointer, not from one of its bases.
    static T* From(void* p) { return static_cast<T*>(p); }
    static const T* From(const void* p) { return static_cast<const T*>(p); }
};
template <class T>
struct ObjectOwner {
    // Here the pointer must have been made from an Object pointer. Going back through Object lets
    // the compiler adjust the address when Object is not at the start of T.
    static T* From(void* p) { return static_cast<T*>(static_cast<Object*>(p)); }
    static const T* From(const void* p) { return static_cast<const T*>(static_cast<const Object*>(p)); }
};

// Reads into a throwaway value, so bad JSON throws without an owner being needed or changed. V has
// to be default constructible for this.
template <class V>
void CheckField(const Json& j, LoadContext& ctx) {
    V scratch{};
    FieldCodec<V>::Read(j, scratch, ctx);
}

// A field bound through a data member of the owner (or of one of its bases).
template <class Owner, class Self, class V, class C>
FieldInfo MakeMemberField(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, Self>, "not a member of this type");
    static_assert(HasFieldCodec<V>, "no FieldCodec for this field type");
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = TypeName<V>();
    f.read = [member](void* owner, const Json& j, LoadContext& ctx) {
        FieldCodec<V>::Read(j, Owner::From(owner)->*member, ctx);
    };
    f.check = &CheckField<V>;
    if constexpr (HasFieldWriter<V>)
        f.write = [member](const void* owner) { return JsonValue(FieldCodec<V>::Write(Owner::From(owner)->*member)); };
    else
        f.write = [](const void*) { return JsonValue(); };
    // A type that can't be copied gets no copy callback, so f.copy keeps its initial value.
    if constexpr (HasFieldCopy<V> || std::is_copy_assignable_v<V>)
        f.copy = [member](void* to, const void* from, const CopyRemap& remap) {
            CopyFieldValue(Owner::From(from)->*member, Owner::From(to)->*member, remap);
        };
    return f;
}

// A field bound through a getter and a setter (member functions or callables on the owner).
template <class Owner, class Self, class G, class S>
FieldInfo MakeAccessorField(std::string name, G getter, S setter) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, const Self&>>;
    static_assert(HasFieldCodec<V>, "no FieldCodec for this field type");
    static_assert(std::is_invocable_v<S, Self&, const V&>, "the setter does not take the getter's type");
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = TypeName<V>();
    f.read = [getter, setter](void* owner, const Json& j, LoadContext& ctx) {
        Self& self = *Owner::From(owner);
        // Starts from the current value and calls the setter only after the read succeeded, so a
        // throw leaves the owner as it was.
        V value = std::invoke(getter, std::as_const(self));
        FieldCodec<V>::Read(j, value, ctx);
        std::invoke(setter, self, value);
    };
    f.check = &CheckField<V>;
    if constexpr (HasFieldWriter<V>)
        f.write = [getter](const void* owner) {
            return JsonValue(FieldCodec<V>::Write(std::invoke(getter, *Owner::From(owner))));
        };
    else
        f.write = [](const void*) { return JsonValue(); };
    if constexpr (std::is_copy_constructible_v<V>)
        f.copy = [getter, setter](void* to, const void* from, const CopyRemap& remap) {
            Self& target = *Owner::From(to);
            V value = std::invoke(getter, std::as_const(target));
            // The getter may return a reference or a temporary, so the source is first made into a
            // V of its own.
            CopyFieldValue(V(std::invoke(getter, *Owner::From(from))), value, remap);
            std::invoke(setter, target, value);
        };
    return f;
}

}  // namespace spn
