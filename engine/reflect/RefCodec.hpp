#pragma once
#include <type_traits>
#include <typeindex>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/reflect/FieldCodec.hpp"

namespace spn {

class GameObject;
struct TypeInfo;

// For display: {"ref": object name[, "component": type]} or null.
JsonValue WriteObjectRef(const Object* target);
// The C++ name of a referenced type, for messages ("Ref<Rigidbody>").
std::string RefTypeName(std::type_index type);

// {"ref": id} names an object, {"ref": id, "component": "Type"} the component of that registered
// type on it. `target` is what it names (null while a scene is only checked), `type` the
// registered type whose operations it has. Throws LoadError.
struct ObjectOrComponent {
    Object* target = nullptr;
    const TypeInfo* type = nullptr;
};
ObjectOrComponent ReadObjectOrComponent(const Json& ref, LoadContext& ctx);

// References in scene files: {"ref": "objectId"} or {"ref": "objectId", "component": "Type"};
// null for none. A component reference without "component" takes the first component of
// the object that is of the field's type.
template <class T>
requires(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>) struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return;
        }
        if (!j.is_object() || !j.contains("ref")) ThrowExpected(j, "a reference {\"ref\": id}");
        if constexpr (std::is_same_v<T, GameObject>) {
            out.Reset(ctx.ResolveObject(j));
        } else {
            // Named once: types are registered before files are read.
            static const std::string name = RefTypeName(typeid(T));
            Component* c = ctx.ResolveComponent(j, std::type_index(typeid(T)), name, [](const Component& c) {
                return dynamic_cast<const T*>(&c) != nullptr;
            });
            out.Reset(dynamic_cast<T*>(c));
        }
    }
    static JsonValue Write(const Ref<T>& ref) { return WriteObjectRef(ref.Get()); }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyRemap& remap) {
        to.Reset(dynamic_cast<T*>(remap.Map(from.Get())));
    }
};

}  // namespace spn
