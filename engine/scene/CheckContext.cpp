/*
 * Checks the references in a document's values before any object is built. An id is looked up in
 * the scope of the value, and a component reference is then compared with the component types that
 * the target object is specified to have. A good reference yields null and a bad one throws
 * LoadError, so callers must not take null for a failure. Assets are the exception, being loaded
 * and returned.
 */
#include "engine/scene/CheckContext.hpp"

#include "engine/assets/AssetCache.hpp"
#include "engine/core/Transform.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

// A scope out of range gives -1, which FindReferenced reports just like an unknown id.
int SceneDocument::Find(int scope, std::string_view id) const {
    if (scope < 0 || scope >= static_cast<int>(scopes.size())) return -1;
    return scopes[static_cast<size_t>(scope)].Find(id);
}

int CheckContext::FindReferenced(const SceneDocument& doc, int scope, const Json& ref) {
    const Json& id = ref["ref"];
    if (!id.is_string()) ThrowExpected(id, "an object id");
    const int index = doc.Find(scope, id.str());
    if (index < 0) throw LoadError("dangling reference: no object with id \"" + id.get<std::string>() + "\"", &id);
    return index;
}

GameObject* CheckContext::ResolveObject(const Json& ref) {
    // Refused even if the id is good, since the field wants the object and not one of its
    // components.
    if (ref.contains("component")) throw LoadError("expects an object reference, without \"component\"", &ref);
    FindReferenced(doc_, scope_, ref);
    return nullptr;
}

namespace {

// Whether components of `type` are `wanted`: by registered bases, or (for bases that were
// not named with Inherit) by asking a scratch instance.
bool TypeFits(const TypeInfo& type, std::type_index wanted, const TypeInfo* wantedInfo,
              bool (*accepts)(const Component&)) {
    // `wantedInfo` is null when the wanted type is not registered; then only the exact type or the
    // scratch instance can decide.
    if (type.type == wanted || (wantedInfo && type.IsA(*wantedInfo))) return true;
    // A type that cannot be created has no instance to ask, so it counts as not fitting.
    if (!type.create) return false;
    const auto scratch = type.create();
    return scratch && accepts(*scratch);
}

}  // namespace

Component* CheckContext::ResolveComponent(const Json& ref, std::type_index wanted, std::string_view wantedName,
                                          bool (*accepts)(const Component&)) {
    // The id is resolved first, so a dangling id is reported ahead of any fault in the component
    // name.
    const auto target = static_cast<size_t>(FindReferenced(doc_, scope_, ref));
    // The target's components, read only when the answer turns on them.
    ObjectSpec scratch;
    // `scratch` is declared outside the lambda because the returned reference may point into it.
    const auto components = [&]() -> const std::vector<ComponentSpec>& {
        return doc_.Spec(target, scratch, {.properties = false, .values = false}).components;
    };
    const auto id = [&] { return ref["ref"].get<std::string>(); };
    // Without a component name, any component of the target that fits the wanted type will do.
    if (!ref.contains("component")) {
        // Every object has a Transform.
        if (wanted == std::type_index(typeid(Component)) || wanted == std::type_index(typeid(Transform)))
            return nullptr;
        const TypeInfo* wantedInfo = Registry::Get().Find(wanted);
        for (const ComponentSpec& c : components())
            if (TypeFits(*c.type, wanted, wantedInfo, accepts)) return nullptr;
        throw LoadError("dangling reference: object \"" + id() + "\" has no " + std::string(wantedName), &ref);
    }
    const TypeInfo* wantedInfo = Registry::Get().Find(wanted);
    const TypeInfo* transform = Registry::Get().Find<Transform>();
    const Json& typeName = ref["component"];
    if (!typeName.is_string()) ThrowExpected(typeName, "a component type name");
    const TypeInfo* named = Registry::Get().Find(typeName.str());
    if (!named) throw LoadError("unknown component type \"" + typeName.get<std::string>() + "\"", &typeName);
    // Whether the named type suits the field is settled before the target's components are read.
    if (wanted != std::type_index(typeid(Component)) && !TypeFits(*named, wanted, wantedInfo, accepts))
        throw LoadError(named->name + " is not a " + std::string(wantedName), &typeName);
    if (named == transform) return nullptr;
    // IsA lets a component of a derived type satisfy a reference that names its base.
    for (const ComponentSpec& c : components())
        if (c.type->IsA(*named)) return nullptr;
    throw LoadError("dangling reference: object \"" + id() + "\" has no " + named->name, &ref);
}

std::shared_ptr<Asset> CheckContext::LoadAsset(std::type_index type, std::string_view path) {
    std::string error;
    auto asset = assets_.Load(type, path, error);
    // Thrown without a position; DocumentReader::Check then points its message at the value
    // itself.
    if (!asset) throw LoadError(error);
    return asset;
}

}  // namespace spn
