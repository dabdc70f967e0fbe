/*
 * Builds live objects from a checked SceneDocument in two passes. The first creates every object
 * with its components and flags, in document order, so that made[i] is the object of
 * doc.objects[i]; the second reads the field values, whose references BuildContext looks up in
 * made. Any error undoes the whole build, so a caller gets every object or none. Activation is not
 * suspended here: the caller must hold it around the call, so that nothing wakes before its fields
 * are set.
 */
#include "engine/scene/SceneBuilder.hpp"

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/scene/CheckContext.hpp"

namespace spn {

namespace {

// Resolves references to the objects being built.
class BuildContext : public LoadContext {
public:
    BuildContext(const SceneDocument& doc, const std::vector<GameObject*>& made, AssetCache& assets)
        : doc_(doc), made_(made), assets_(assets) {}
    // The id scope of the value being read. It must be set before each read, since references are
    // looked up within it.
    int scope = 0;

    GameObject* ResolveObject(const Json& ref) override {
        return made_[static_cast<size_t>(CheckContext::FindReferenced(doc_, scope, ref))];
    }
    // Gives the first component, in the object's order, that accepts takes and that also passes
    // IsA when the reference names a type. A wanted Transform with no type named needs no search.
    Component* ResolveComponent(const Json& ref, std::type_index wanted, std::string_view wantedName,
                                bool (*accepts)(const Component&)) override {
        GameObject* go = made_[static_cast<size_t>(CheckContext::FindReferenced(doc_, scope, ref))];
        const TypeInfo* named = nullptr;
        const Json* component = ref.Member("component");
        if (!component && wanted == std::type_index(typeid(Transform))) return &go->transform();
        if (component) {
            named = Registry::Get().Find(component->str());
            if (!named) throw LoadError("unknown component type " + component->dump(), &ref);
        }
        for (const auto& c : go->Components()) {
            if (named && !(c->Type() && c->Type()->IsA(*named))) continue;
            if (accepts(*c)) return c.get();
        }
        throw LoadError(
            "dangling reference: \"" + go->name + "\" has no " + (named ? named->name : std::string(wantedName)), &ref);
    }
    std::shared_ptr<Asset> LoadAsset(std::type_index type, std::string_view path) override {
        std::string error;
        auto asset = assets_.Load(type, path, error);
        if (!asset) throw LoadError(error);
        return asset;
    }

private:
    const SceneDocument& doc_;
    const std::vector<GameObject*>& made_;
    AssetCache& assets_;
};

}  // namespace

// errors must be empty on entry, since a message left from before would count as a failure and
// discard the objects.
std::vector<GameObject*> BuildDocument(World& world, const SceneDocument& doc, Transform* parent,
                                       std::vector<std::string>& errors) {
    std::vector<GameObject*> made;
    made.reserve(doc.objects.size());
    // Every object's components, in order, each with how many of entryValues are its (a copy's
    // stay in its spec).
    struct Added {
        Component* component;
        const TypeInfo* type;
        uint32_t values;
    };
    std::vector<Added> components;
    // The values of the entries' components, read with their objects: an entry is read once.
    std::vector<std::pair<const FieldInfo*, const Json*>> entryValues;
    ObjectSpec scratch;
    for (size_t i = 0; i < doc.objects.size(); ++i) {
        const ObjectSpec& spec = doc.Spec(i, scratch);
        // A parent must stand before its children in doc.objects, or made has no entry for it yet.
        Transform* under = spec.parent < 0 ? parent : &made[static_cast<size_t>(spec.parent)]->transform();
        GameObject& go = world.CreateObject(spec.name, under);
        made.push_back(&go);
        go.tag = spec.tag;
        go.SetLayer(spec.layer);
        go.SetActive(spec.active);
        go.transform().SetLocalPosition(spec.position);
        go.transform().SetLocalRotation(spec.rotation);
        go.transform().SetLocalScale(spec.scale);
        const bool entry = doc.objects[i].entry != nullptr;
        for (const ComponentSpec& c : spec.components) {
            Component& added = go.AddComponent(c.type->create);
            added.SetEnabled(c.enabled);
            components.push_back({&added, c.type, entry ? c.fieldCount : 0});
            // Spec is handed the same scratch each turn, so what is kept must not point into spec;
            // these pointers lead to the type's field and the file's JSON.
            if (entry)
                for (const FieldValue& f : spec.FieldsOf(c)) entryValues.emplace_back(f.field, f.value);
        }
    }

    BuildContext ctx(doc, made, world.Get<AssetCache>());
    const JsonSource& own = *doc.sources.front();
    const auto read = [&](const Added& target, const FieldInfo& field, const Json& value, const JsonSource& source,
                          int scope) {
        ctx.scope = scope;
        try {
            field.read(static_cast<Object*>(target.component), value, ctx);
        } catch (const LoadError& e) {
            // When the source has no line for the error's own place, the value's is reported.
            errors.push_back(source.Message(source.LineOf(e.where) > 0 ? e.where : &value,
                                            target.type->name + "." + field.name + ": " + e.what()));
        }
    };
    // Both cursors walk the lists in the order the first pass filled them. If object 0 has
    // components with 2 and 1 values and object 1 has none, object 0 takes three values and object
    // 1 moves neither cursor.
    auto component = components.begin();
    auto value = entryValues.begin();
    for (size_t i = 0; i < doc.objects.size(); ++i) {
        const DocumentObject& object = doc.objects[i];
        if (object.entry) {
            for (; component != components.end() && &component->component->gameObject() == made[i]; ++component)
                for (uint32_t v = 0; v < component->values; ++v, ++value)
                    read(*component, *value->first, *value->second, own, 0);
            continue;
        }
        // A copy's values come from its spec, so only the component cursor moves, once per
        // component, to stay in line for the objects after it.
        const ObjectSpec& spec = doc.copies[static_cast<size_t>(object.copy)];
        for (const ComponentSpec& c : spec.components) {
            for (const FieldValue& f : spec.FieldsOf(c)) read(*component, *f.field, *f.value, *f.source, f.scope);
            ++component;
        }
    }
    if (errors.empty()) return made;

    // Nothing has woken yet: switching the roots off keeps it so, and they go at the frame's end.
    for (size_t i = 0; i < made.size(); ++i)
        if (doc.objects[i].parent < 0) {
            // Objects with a parent in the document go with their roots; the parent passed in is
            // left alone.
            made[i]->SetActive(false);
            world.Destroy(*made[i]);
        }
    return {};
}

}  // namespace spn
