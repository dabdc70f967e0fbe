/*
 * Turns references into JSON for display and resolves JSON references to a target paired with its
 * registered type. Writing uses object names, whereas reading hands the reference to the
 * LoadContext for resolution. The registry supplies component type names in both directions.
 */
#include "engine/reflect/RefCodec.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

JsonValue WriteObjectRef(const Object* target) {
    if (!target) return nullptr;
    if (const auto* go = dynamic_cast<const GameObject*>(target)) return JsonValue{{"ref", go->name}};
    if (const auto* c = dynamic_cast<const Component*>(target)) {
        const TypeInfo* type = c->Type();
        // typeid on the dereferenced pointer gives the object's dynamic class, so an unregistered
        // component is still shown under its own class name.
        return JsonValue{{"ref", c->gameObject().name}, {"component", type ? type->name : DemangledName(typeid(*c))}};
    }
    return nullptr;
}

std::string RefTypeName(std::type_index type) {
    if (const TypeInfo* info = Registry::Get().Find(type)) return info->name;
    return DemangledName(type.name());
}

namespace {
bool AnyComponent(const Component&) { return true; }
}  // namespace

ObjectOrComponent ReadObjectOrComponent(const Json& ref, LoadContext& ctx) {
    if (!ref.is_object() || !ref.contains("ref")) ThrowExpected(ref, "a reference {\"ref\": id}");
    if (!ref.contains("component")) return {ctx.ResolveObject(ref), Registry::Get().Find<GameObject>()};
    const Json& typeName = ref["component"];
    if (!typeName.is_string()) ThrowExpected(typeName, "a component type name");
    const TypeInfo* type = Registry::Get().Find(typeName.get<std::string>());
    if (!type) throw LoadError("unknown component type \"" + typeName.get<std::string>() + "\"", &typeName);
    // The component type is known only by name at run time, so the lookup passes the Component
    // base and a predicate that accepts everything, where FieldCodec passes T and a cast test.
    return {ctx.ResolveComponent(ref, std::type_index(typeid(Component)), type->name, &AnyComponent), type};
}

}  // namespace spn
