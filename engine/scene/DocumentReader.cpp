#include "engine/scene/DocumentReader.hpp"

#include <algorithm>

#include "engine/assets/AssetCache.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/scene/CheckContext.hpp"
#include "engine/scene/Prefab.hpp"

namespace spn {

namespace {

// Past this many, more messages only bury the first ones.
constexpr size_t kMaxErrors = 20;

}  // namespace

DocumentReader::DocumentReader(AssetCache& assets, std::vector<std::string>& errors)
    : assets_(assets), errors_(errors), errorsAtStart_(errors.size()) {
    doc_->scopes.emplace_back();
}

void DocumentReader::Error(const JsonSource& src, const Json* at, const std::string& reason) {
    if (errors_.size() - errorsAtStart_ < kMaxErrors) errors_.push_back(src.Message(at, reason));
}

void DocumentReader::ReadScene(std::shared_ptr<const JsonSource> source) {
    const JsonSource& src = *source;
    doc_->file = src.file;
    doc_->sources.push_back(std::move(source));
    const Json& root = src.root;
    if (!root.is_object()) return Error(src, &root, "a scene is an object {\"name\", \"objects\"}");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "name" && it.key() != "objects") Error(src, &*it, "unknown key \"" + std::string(it.key()) + "\"");
    if (const Json* name = root.Member("name")) {
        if (name->is_string())
            doc_->name = name->get<std::string>();
        else
            Error(src, name, "name: expects a string, got " + DescribeJson(*name));
    }
    const Json* objects = root.Member("objects");
    if (!objects) return Error(src, &root, "a scene needs \"objects\"");
    Reserve(*objects);
    ReadChildren(*objects, src, -1, 0, "");
    ReadQueued();
}

void DocumentReader::ReadPrefab(std::shared_ptr<const JsonSource> source) {
    const JsonSource& src = *source;
    doc_->file = src.file;
    doc_->sources.push_back(std::move(source));
    ReadObject(src.root, src, -1, 0, "");
    ReadQueued();
    if (!doc_->objects.empty()) doc_->name = doc_->objects.front().name;
}

void DocumentReader::Reserve(const Json& objects) {
    size_t count = 0;
    std::vector<const Json*> lists{&objects};
    while (!lists.empty()) {
        const Json* list = lists.back();
        lists.pop_back();
        if (!list->is_array()) continue;
        count += list->size();
        for (const Json& entry : *list)
            if (auto children = entry.find("children"); children != entry.end()) lists.push_back(&*children);
    }
    doc_->objects.reserve(doc_->objects.size() + count);
    idAt_.reserve(idAt_.size() + count);
    doc_->scopes.front().Reserve(count);
}

void DocumentReader::ReadChildren(const Json& j, const JsonSource& src, int parent, int scope,
                                  const std::string& idPrefix) {
    if (!j.is_array()) return Error(src, &j, "expects an array of objects, got " + DescribeJson(j));
    // Pushed last first, so objects are read (and numbered) in the file's order, depth first.
    const size_t first = queued_.size();
    for (const Json& entry : j) queued_.push_back({&entry, &src, parent, scope, idPrefix});
    std::reverse(queued_.begin() + static_cast<std::ptrdiff_t>(first), queued_.end());
}

void DocumentReader::ReadQueued() {
    while (!queued_.empty()) {
        Queued next = std::move(queued_.back());
        queued_.pop_back();
        ReadObject(*next.entry, *next.src, next.parent, next.scope, next.idPrefix);
    }
}

void DocumentReader::RegisterId(std::string_view id, int object, int scope, const JsonSource& src, const Json& at) {
    const int earlier = doc_->scopes[static_cast<size_t>(scope)].Insert(id, object);
    if (earlier < 0) return;
    const Json* first = idAt_[static_cast<size_t>(earlier)];
    const int line = first ? src.LineOf(first) : 0;
    Error(src, &at,
          "duplicate id \"" + std::string(id) + "\"" + (line > 0 ? " (first at line " + std::to_string(line) + ")" : ""));
}

void DocumentReader::ReadObject(const Json& j, const JsonSource& src, int parent, int scope,
                                const std::string& idPrefix) {
    if (!j.is_object()) return Error(src, &j, "expects an object entry, got " + DescribeJson(j));
    const Json* id = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    bool unknown = false, prefab = false;
    for (const Json& member : j) {
        const std::string_view key = member.key();
        if (key == "id")
            id = &member;
        else if (key == "components")
            components = &member;
        else if (key == "children")
            children = &member;
        else if (key == "prefab")
            prefab = true;
        else if (!IsObjectProperty(key))
            unknown = true;
    }
    if (prefab) return ReadPrefabInstance(j, src, parent, scope, idPrefix);
    if (unknown)
        for (const Json& member : j)
            if (const std::string_view key = member.key();
                key != "id" && key != "components" && key != "children" && !IsObjectProperty(key))
                Error(src, &member, "unknown key \"" + std::string(key) + "\"");

    const int index = static_cast<int>(doc_->objects.size());
    ObjectSpec& spec = doc_->objects.emplace_back();
    idAt_.push_back(nullptr);
    spec.parent = parent;
    if (id) {
        if (!id->is_string() || id->str().empty()) {
            Error(src, id, "id: expects a non-empty string, got " + DescribeJson(*id));
        } else {
            spec.id.reserve(idPrefix.size() + id->str().size());
            spec.id.append(idPrefix).append(id->str());
            spec.name = id->str();
            idAt_.back() = id;
            RegisterId(id->str(), index, scope, src, *id);
        }
    }
    if (spec.name.empty()) spec.name = "GameObject";
    ReadObjectProperties(j, src, spec);
    if (components) ReadComponents(*components, src, index, scope);
    if (children) ReadChildren(*children, src, index, scope, idPrefix);
}

bool DocumentReader::IsObjectProperty(std::string_view key) {
    return key == "name" || key == "tag" || key == "layer" || key == "active" || key == "transform" ||
           key == "dontDestroyOnLoad";
}

void DocumentReader::ReadObjectProperties(const Json& j, const JsonSource& src, ObjectSpec& spec) {
    // Codecs of plain values need no context.
    CheckContext none(*doc_, 0, assets_);
    auto read = [&](const Json& value, auto& out, std::string_view what) {
        try {
            FieldCodec<std::remove_reference_t<decltype(out)>>::Read(value, out, none);
        } catch (const LoadError& e) {
            Error(src, e.where ? e.where : &value, std::string(what) + ": " + e.what());
        }
    };
    for (const Json& member : j) {
        const std::string_view key = member.key();
        if (key == "name") {
            read(member, spec.name, key);
        } else if (key == "tag") {
            read(member, spec.tag, key);
        } else if (key == "layer") {
            read(member, spec.layer, key);
            if (spec.layer < 0 || spec.layer > 31) Error(src, &member, "layer: expects 0 to 31");
        } else if (key == "active") {
            read(member, spec.active, key);
        } else if (key == "dontDestroyOnLoad") {
            read(member, spec.dontDestroyOnLoad, key);
        } else if (key == "transform") {
            if (!member.is_object()) {
                Error(src, &member, "transform: expects an object, got " + DescribeJson(member));
                continue;
            }
            for (const Json& part : member) {
                const std::string_view name = part.key();
                if (name == "position")
                    read(part, spec.position, "transform.position");
                else if (name == "rotation")
                    read(part, spec.rotation, "transform.rotation");
                else if (name == "scale")
                    read(part, spec.scale, "transform.scale");
                else
                    Error(src, &part, "transform: unknown key \"" + std::string(name) + "\"");
            }
        }
    }
}

void DocumentReader::ReadComponents(const Json& j, const JsonSource& src, int object, int scope) {
    if (!j.is_array()) return Error(src, &j, "components: expects an array, got " + DescribeJson(j));
    for (const Json& entry : j) {
        if (!entry.is_object()) {
            Error(src, &entry, "a component is an object {\"type\", ...}, got " + DescribeJson(entry));
            continue;
        }
        const Json* typeName = entry.Member("type");
        if (!typeName || !typeName->is_string()) {
            Error(src, typeName ? typeName : &entry, "a component needs its \"type\" name");
            continue;
        }
        const TypeInfo* type = Registry::Get().Find(typeName->str());
        if (!type) {
            Error(src, typeName, "unknown component type \"" + typeName->get<std::string>() + "\"");
            continue;
        }
        if (!type->create) {
            Error(src, typeName, type->name + " cannot be added to an object");
            continue;
        }
        auto& components = doc_->objects[static_cast<size_t>(object)].components;
        if (components.empty()) components.reserve(j.size());
        components.push_back(ComponentSpec{type, true, {}, &entry, &src});
        components.back().fields.reserve(entry.size() - 1);
        const int component = static_cast<int>(components.size()) - 1;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                if (it->is_boolean())
                    doc_->objects[static_cast<size_t>(object)].components.back().enabled = it->get<bool>();
                else
                    Error(src, &*it, type->name + ".enabled: expects true or false, got " + DescribeJson(*it));
                continue;
            }
            SetField(object, component, it.key(), *it, src, scope);
        }
    }
}

void DocumentReader::SetField(int object, int component, std::string_view key, const Json& value,
                              const JsonSource& src, int scope) {
    ComponentSpec& spec = doc_->objects[static_cast<size_t>(object)].components[static_cast<size_t>(component)];
    const FieldInfo* field = spec.type->FindField(key);
    if (!field) return Error(src, &value, spec.type->name + " has no field \"" + std::string(key) + "\"");
    FieldValue fv{field, &value, &src, scope};
    auto existing =
        std::find_if(spec.fields.begin(), spec.fields.end(), [&](const FieldValue& f) { return f.field == field; });
    int fieldIndex;
    if (existing != spec.fields.end()) {
        *existing = fv;  // an override replaces the prefab's value
        fieldIndex = static_cast<int>(existing - spec.fields.begin());
    } else {
        spec.fields.push_back(fv);
        fieldIndex = static_cast<int>(spec.fields.size()) - 1;
    }
    unchecked_.push_back({object, component, fieldIndex});
}

void DocumentReader::ReadPrefabInstance(const Json& j, const JsonSource& src, int parent, int scope,
                                        const std::string& idPrefix) {
    for (const Json& member : j)
        if (const std::string_view key = member.key(); key != "id" && key != "prefab" && key != "overrides" &&
                                                       key != "components" && key != "children" &&
                                                       !IsObjectProperty(key))
            Error(src, &member, "unknown key \"" + std::string(key) + "\"");
    const Json& path = j["prefab"];
    if (!path.is_string()) return Error(src, &path, "prefab: expects a path, got " + DescribeJson(path));
    std::string failure;
    auto prefab = std::dynamic_pointer_cast<Prefab>(assets_.Load(typeid(Prefab), path.get<std::string>(), failure));
    if (!prefab) return Error(src, &path, "prefab \"" + path.get<std::string>() + "\": " + failure);
    const SceneDocument& inner = *prefab->document;
    doc_->keepAlive.push_back(prefab);

    std::string_view instanceId;  // the file's own characters
    if (const Json* id = j.Member("id")) {
        if (id->is_string() && !id->str().empty())
            instanceId = id->str();
        else
            Error(src, id, "id: expects a non-empty string, got " + DescribeJson(*id));
    }
    // Copy the prefab's objects and scopes in; its ids also become "instance/inner" here.
    const int base = static_cast<int>(doc_->objects.size());
    const int scopeBase = static_cast<int>(doc_->scopes.size());
    for (const IdTable& innerScope : inner.scopes) {
        IdTable& made = doc_->scopes.emplace_back();
        made.Reserve(innerScope.size());
        for (const auto& [id, index] : innerScope.entries()) made.Insert(id, index + base);
    }
    for (size_t i = 0; i < inner.objects.size(); ++i) {
        ObjectSpec copy = inner.objects[i];
        copy.parent = copy.parent < 0 ? parent : copy.parent + base;
        for (ComponentSpec& c : copy.components)
            for (FieldValue& f : c.fields) f.scope += scopeBase;
        copy.id = idPrefix + (instanceId.empty() ? "" : std::string(instanceId) + (i == 0 ? "" : "/" + copy.id));
        doc_->objects.push_back(std::move(copy));
        idAt_.push_back(nullptr);
    }
    if (!instanceId.empty()) {
        RegisterId(instanceId, base, scope, src, j["id"]);
        for (const auto& [id, index] : inner.scopes.front().entries())
            if (index != 0)
                RegisterId(doc_->madeIds.emplace_back(std::string(instanceId) + "/" + std::string(id)), index + base,
                           scope, src, j["id"]);
    }
    ObjectSpec& root = doc_->objects[static_cast<size_t>(base)];
    if (!instanceId.empty() && !j.contains("name")) root.name = std::string(instanceId);
    ReadObjectProperties(j, src, root);
    if (const Json* overrides = j.Member("overrides")) ReadOverrides(*overrides, src, scopeBase, scope);
    if (const Json* components = j.Member("components")) ReadComponents(*components, src, base, scope);
    if (const Json* children = j.Member("children"))
        ReadChildren(*children, src, base, scope, idPrefix + (instanceId.empty() ? "" : std::string(instanceId) + "/"));
}

void DocumentReader::ReadOverrides(const Json& j, const JsonSource& src, int innerScope, int scope) {
    if (!j.is_object())
        return Error(src, &j, "overrides: expects an object by prefab object id, got " + DescribeJson(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const int object = doc_->Find(innerScope, it.key());
        if (object < 0) {
            Error(src, &*it, "overrides: the prefab has no object with id \"" + std::string(it.key()) + "\"");
            continue;
        }
        const Json& entry = *it;
        if (!entry.is_object()) {
            Error(src, &entry, "overrides: expects an object, got " + DescribeJson(entry));
            continue;
        }
        for (auto key = entry.begin(); key != entry.end(); ++key) {
            static const char* const allowed[] = {"name", "tag", "layer", "active", "transform", "components"};
            if (std::find_if(std::begin(allowed), std::end(allowed), [&](const char* k) { return key.key() == k; }) ==
                std::end(allowed))
                Error(src, &*key, "overrides: unknown key \"" + std::string(key.key()) + "\"");
        }
        ReadObjectProperties(entry, src, doc_->objects[static_cast<size_t>(object)]);
        const Json* components = entry.Member("components");
        if (!components) continue;
        if (!components->is_object()) {
            Error(src, components, "overrides: components: expects an object by type name");
            continue;
        }
        for (auto c = components->begin(); c != components->end(); ++c) {
            const TypeInfo* type = Registry::Get().Find(c.key());
            auto& specs = doc_->objects[static_cast<size_t>(object)].components;
            auto found = std::find_if(specs.begin(), specs.end(),
                                      [&](const ComponentSpec& s) { return type && s.type->IsA(*type); });
            if (!type || found == specs.end()) {
                Error(src, &*c, "overrides: prefab object \"" + std::string(it.key()) + "\" has no " + std::string(c.key()));
                continue;
            }
            if (!c->is_object()) {
                Error(src, &*c, "overrides: expects the fields of " + std::string(c.key()) + " as an object");
                continue;
            }
            const int component = static_cast<int>(found - specs.begin());
            for (auto f = c->begin(); f != c->end(); ++f) {
                if (f.key() == "enabled") {
                    if (f->is_boolean())
                        specs[static_cast<size_t>(component)].enabled = f->get<bool>();
                    else
                        Error(src, &*f, std::string(c.key()) + ".enabled: expects true or false, got " + DescribeJson(*f));
                    continue;
                }
                SetField(object, component, f.key(), *f, src, scope);
            }
        }
    }
}

void DocumentReader::Check(const std::function<void(float)>& progress) {
    const size_t total = unchecked_.size();
    for (size_t i = 0; i < total; ++i) {
        const Pending& p = unchecked_[i];
        const ComponentSpec& c =
            doc_->objects[static_cast<size_t>(p.object)].components[static_cast<size_t>(p.component)];
        const FieldValue& f = c.fields[static_cast<size_t>(p.field)];
        // A value replaced by an override after it was queued is checked through its new entry.
        CheckContext ctx(*doc_, f.scope, assets_);
        try {
            f.field->check(*f.value, ctx);
        } catch (const LoadError& e) {
            auto report = [&](const LoadError& fault) {
                const Json* at = fault.where && f.source->LineOf(fault.where) > 0 ? fault.where : f.value;
                Error(*f.source, at, c.type->name + "." + f.field->name + ": " + fault.what());
            };
            report(e);
            for (const LoadError& further : e.more) report(further);
        }
        if (progress) progress(static_cast<float>(i + 1) / static_cast<float>(total));
    }
    unchecked_.clear();
}

}  // namespace spn
