/*
 * Turns the JSON of a scene or prefab into a SceneDocument, a flat list of objects with parent
 * indices and tables of ids. ReadScene or ReadPrefab comes first and works through a stack of
 * entries: a plain entry is kept as a pointer to its JSON, while a prefab instance is expanded
 * into changed copies of the prefab's objects. Field values are only noted on the way, since a
 * reference may name an object further down. Check must therefore run afterwards, when all ids are
 * known. Faults become messages in the caller's vector, and reading goes on where it can.
 */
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

// Remembers how many messages the caller already had, so that the limit counts this reader's own.
DocumentReader::DocumentReader(AssetCache& assets, std::vector<std::string>& errors)
    : assets_(assets), errors_(errors), errorsAtStart_(errors.size()) {
    // Scope 0 holds the ids of the document itself and must exist before any object is read;
    // scopes copied from prefabs come after it.
    doc_->scopes.emplace_back();
}

void DocumentReader::Error(const JsonSource& src, const Json* at, const std::string& reason) {
    // Past the limit messages are dropped but reading continues. With 5 earlier messages the
    // vector grows to 25 at most.
    if (errors_.size() - errorsAtStart_ < kMaxErrors) errors_.push_back(src.Message(at, reason));
}

EntryReader DocumentReader::Entries(const JsonSource& src) {
    // The limit is passed as a total length of the vector, 5 + 20 = 25 in the same case, so both
    // readers stop at the same point.
    return EntryReader(src, &errors_, errorsAtStart_ + kMaxErrors);
}

void DocumentReader::ReadScene(std::shared_ptr<const JsonSource> source) {
    // Refers to the source itself and not to the pointer, so it stays valid after the move below:
    // `sources` then owns it. The document needs that ownership too, as its objects point into
    // this JSON.
    const JsonSource& src = *source;
    doc_->file = src.file;
    doc_->sources.push_back(std::move(source));
    const Json& root = src.root;
    if (!root.is_object()) return Error(src, &root, "a scene is an object {\"name\", \"objects\"}");
    // Unknown keys are reported without stopping, so the faults of the objects show up in the same
    // run.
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
    // The two -1 stand for no parent and no id prefix.
    ReadChildren(*objects, src, -1, -1);
    ReadQueued();
}

void DocumentReader::ReadPrefab(std::shared_ptr<const JsonSource> source) {
    const JsonSource& src = *source;
    doc_->file = src.file;
    doc_->sources.push_back(std::move(source));
    // A prefab file is a single entry, so its root becomes object 0, which ReadPrefabInstance
    // relies on.
    ReadObject(src.root, src, -1, -1);
    ReadQueued();
    // If the root entry could not be read there is no object 0 to take the name from.
    if (!doc_->objects.empty()) doc_->name = doc_->Spec(0, scratch_).name;
}

// Counts the entries at all depths up front so that the tables need not grow step by step: 2 top
// entries, one of them with 3 children, make 5. A prefab instance counts as one entry, so the
// tables may still grow beyond this.
void DocumentReader::Reserve(const Json& objects) {
    size_t count = 0;
    std::vector<const Json*> lists{&objects};
    while (!lists.empty()) {
        const Json* list = lists.back();
        lists.pop_back();
        // Left unreported here, because ReadChildren gives the message when it gets to the same
        // value.
        if (!list->is_array()) continue;
        count += list->size();
        for (const Json& entry : *list)
            if (auto children = entry.find("children"); children != entry.end()) lists.push_back(&*children);
    }
    doc_->objects.reserve(doc_->objects.size() + count);
    doc_->scopes.front().Reserve(count);
}

void DocumentReader::ReadChildren(const Json& j, const JsonSource& src, int parent, int idPrefix) {
    if (!j.is_array()) return Error(src, &j, "expects an array of objects, got " + DescribeJson(j));
    // Pushed last first, so objects are read (and numbered) in the file's order, depth first.
    const size_t first = queued_.size();
    for (const Json& entry : j) queued_.push_back({&entry, &src, parent, idPrefix});
    // Only the new tail is reversed, leaving waiting entries beneath it. With A, B and C queued
    // and A having children a1 and a2, the order read is A, a1, a2, B, C.
    std::reverse(queued_.begin() + static_cast<std::ptrdiff_t>(first), queued_.end());
}

void DocumentReader::ReadQueued() {
    while (!queued_.empty()) {
        // Copied before the pop, because ReadObject may push children onto the same stack. Using a
        // stack here also keeps deep nesting off the call stack.
        const Queued next = queued_.back();
        queued_.pop_back();
        ReadObject(*next.entry, *next.src, next.parent, next.idPrefix);
    }
}

// Insert answers with a negative number if the id was new, else with the object that already has
// it. Either way the object being read stays in the document.
void DocumentReader::RegisterId(std::string_view id, int object, const JsonSource& src, const Json& at) {
    const int earlier = doc_->scopes.front().Insert(id, object);
    if (earlier < 0) return;
    // Entries are found by their id member; a prefab's copies have no line of their own.
    const Json* entry = doc_->objects[static_cast<size_t>(earlier)].entry;
    const int line = entry ? src.LineOf(entry->Member("id")) : 0;
    Error(src, &at,
          "duplicate id \"" + std::string(id) + "\"" + (line > 0 ? " (first at line " + std::to_string(line) + ")" : ""));
}

// Sorts the members in one walk, then either hands a prefab instance on or adds one object. The
// entry's children are queued, not read here.
void DocumentReader::ReadObject(const Json& j, const JsonSource& src, int parent, int idPrefix) {
    if (!j.is_object()) return Error(src, &j, "expects an object entry, got " + DescribeJson(j));
    const Json* id = nullptr;
    const Json* children = nullptr;
    bool unknown = false, prefab = false;
    for (const Json& member : j) {
        const std::string_view key = member.key();
        if (key == "id")
            id = &member;
        else if (key == "children")
            children = &member;
        else if (key == "prefab")
            prefab = true;
        else if (key != "components" && !EntryReader::IsProperty(key))
            unknown = true;
    }
    // Must come before unknown keys are reported, since "overrides" sets `unknown` but is allowed
    // in an instance.
    if (prefab) return ReadPrefabInstance(j, src, parent, idPrefix);
    // The second walk happens only when the first met an unknown key, so a sound entry is walked
    // once.
    if (unknown)
        for (const Json& member : j)
            if (const std::string_view key = member.key();
                key != "id" && key != "components" && key != "children" && !EntryReader::IsProperty(key))
                Error(src, &member, "unknown key \"" + std::string(key) + "\"");

    const int index = static_cast<int>(doc_->objects.size());
    // Added before its id is looked at: a bad or duplicate id still leaves an object for the
    // children to hang on, and RegisterId can find this entry when a later one repeats its id.
    doc_->objects.push_back({&j, -1, parent, idPrefix});
    if (id) {
        if (!id->is_string() || id->str().empty())
            Error(src, id, "id: expects a non-empty string, got " + DescribeJson(*id));
        else
            RegisterId(id->str(), index, src, *id);
    }
    // Read once for its faults; its values are checked against the finished tree of ids.
    Entries(src).Object(j, "", scratch_);
    // `scratch_` is reused for the next entry, so what Check needs is copied out of it now.
    for (const ComponentSpec& c : scratch_.components)
        for (const FieldValue& f : scratch_.FieldsOf(c)) entryValues_.push_back({index, c.type, f.field, f.value});
    if (scratch_.dontDestroyOnLoad) doc_->keptOnLoad.push_back(index);
    if (children) ReadChildren(*children, src, index, idPrefix);
}

// Loads the prefab, appends copies of its objects and scopes, registers their ids, and then
// applies what the instance changes. Children that the instance adds are queued last, under the
// copied root.
void DocumentReader::ReadPrefabInstance(const Json& j, const JsonSource& src, int parent, int idPrefix) {
    for (const Json& member : j)
        if (const std::string_view key = member.key(); key != "id" && key != "prefab" && key != "overrides" &&
                                                       key != "components" && key != "children" &&
                                                       !EntryReader::IsProperty(key))
            Error(src, &member, "unknown key \"" + std::string(key) + "\"");
    const Json& path = j["prefab"];
    if (!path.is_string()) return Error(src, &path, "prefab: expects a path, got " + DescribeJson(path));
    std::string failure;
    auto prefab = std::dynamic_pointer_cast<Prefab>(assets_.Load(typeid(Prefab), path.get<std::string>(), failure));
    if (!prefab) return Error(src, &path, "prefab \"" + path.get<std::string>() + "\": " + failure);
    const SceneDocument& inner = *prefab->document;
    // The copied fields still point to values and sources in the prefab's document, so it must
    // live as long as this one.
    doc_->keepAlive.push_back(prefab);

    std::string_view instanceId;  // the file's own characters
    if (const Json* id = j.Member("id")) {
        if (id->is_string() && !id->str().empty())
            instanceId = id->str();
        else
            Error(src, id, "id: expects a non-empty string, got " + DescribeJson(*id));
    }
    // `idPrefix` is an index into `madeIds`, or negative when no enclosing instance has an id.
    const std::string prefix = idPrefix < 0 ? std::string() : doc_->madeIds[static_cast<size_t>(idPrefix)];
    // Copy the prefab's objects and scopes in; its ids also become "instance/inner" here.
    const int base = static_cast<int>(doc_->objects.size());
    // Both bases are taken before anything is appended, as they shift the prefab's numbers into
    // this document. With 5 objects and 1 scope already here, inner object 2 becomes 7 and inner
    // scope 0 becomes 1.
    const int scopeBase = static_cast<int>(doc_->scopes.size());
    // Each instance gets tables of its own, so references inside the prefab find that instance's
    // copies even if the prefab is placed twice.
    for (const IdTable& innerScope : inner.scopes) {
        IdTable& made = doc_->scopes.emplace_back();
        made.Reserve(innerScope.size());
        for (const auto& [id, index] : innerScope.entries()) made.Insert(id, index + base);
    }
    ObjectSpec scratch;
    for (size_t i = 0; i < inner.objects.size(); ++i) {
        ObjectSpec copy = inner.Spec(i, scratch);
        // A root has no parent in the prefab and takes the instance's; the others keep their
        // parent, shifted by `base`.
        copy.parent = copy.parent < 0 ? parent : copy.parent + base;
        for (FieldValue& f : copy.fields) f.scope += scopeBase;
        // With prefix "room/" and instance "door", the root becomes "room/door" and the inner
        // object "handle" becomes "room/door/handle". Without an instance id, just the prefix is
        // left.
        copy.id = prefix + (instanceId.empty() ? "" : std::string(instanceId) + (i == 0 ? "" : "/" + copy.id));
        // The null entry marks a copy, found by its position in `copies`, so this line must
        // precede the push there. The prefix is -1 because the id already contains it.
        doc_->objects.push_back({nullptr, static_cast<int>(doc_->copies.size()), copy.parent, -1});
        doc_->copies.push_back(std::move(copy));
    }
    if (!instanceId.empty()) {
        // Scope 0 takes the id as the file writes it, without the outer prefix. An instance
        // without an id registers nothing here, so its objects are reachable only through their
        // own scopes.
        RegisterId(instanceId, base, src, j["id"]);
        for (const auto& [id, index] : inner.scopes.front().entries())
            if (index != 0)
                RegisterId(doc_->madeIds.emplace_back(std::string(instanceId) + "/" + std::string(id)), index + base,
                           src, j["id"]);
    }
    EntryReader entries = Entries(src);
    ObjectSpec& root = CopyAt(base);
    // An instance without a name is called after its id; without an id it keeps the prefab's name.
    if (!instanceId.empty() && !j.contains("name")) root.name = std::string(instanceId);
    entries.Properties(j, root);
    // Runs before the instance's own components are added, so an override reaches only components
    // that came with the prefab.
    if (const Json* overrides = j.Member("overrides")) ReadOverrides(*overrides, src, scopeBase);
    if (const Json* components = j.Member("components")) {
        // Components from here on are new, and their fields are queued for Check. The scope 0
        // passed below makes their references resolve against this document's ids.
        const size_t from = root.components.size();
        entries.Components(*components, root, 0);
        for (size_t c = from; c < root.components.size(); ++c)
            for (uint32_t f = 0; f < root.components[c].fieldCount; ++f)
                unchecked_.push_back({base, static_cast<int>(c), static_cast<int>(f)});
    }
    // Asked of the copies after all changes, and noted with indices into this document.
    for (int i = base; i < base + static_cast<int>(inner.objects.size()); ++i)
        if (CopyAt(i).dontDestroyOnLoad) doc_->keptOnLoad.push_back(i);
    if (const Json* children = j.Member("children")) {
        int childPrefix = idPrefix;
        if (!instanceId.empty()) {
            // The index is taken before the push that fills it. Under prefix "room/", the children
            // of "door" get "room/door/"; if the instance has no id they keep the outer prefix.
            childPrefix = static_cast<int>(doc_->madeIds.size());
            doc_->madeIds.push_back(prefix + std::string(instanceId) + "/");
        }
        ReadChildren(*children, src, base, childPrefix);
    }
}

// Ids are looked up in the scope copied from the prefab, so they are written as in the prefab's
// own file. A faulty entry is skipped and the remaining ones are still applied.
void DocumentReader::ReadOverrides(const Json& j, const JsonSource& src, int innerScope) {
    if (!j.is_object())
        return Error(src, &j, "overrides: expects an object by prefab object id, got " + DescribeJson(j));
    EntryReader entries = Entries(src);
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
            // An unknown key is only reported; the known ones in the same entry still take effect.
            if (std::find_if(std::begin(allowed), std::end(allowed), [&](const char* k) { return key.key() == k; }) ==
                std::end(allowed))
                Error(src, &*key, "overrides: unknown key \"" + std::string(key.key()) + "\"");
        }
        ObjectSpec& target = CopyAt(object);
        entries.Properties(entry, target);
        const Json* components = entry.Member("components");
        if (!components) continue;
        if (!components->is_object()) {
            Error(src, components, "overrides: components: expects an object by type name");
            continue;
        }
        for (auto c = components->begin(); c != components->end(); ++c) {
            // An unregistered name gives a null `type`, which matches no component. Otherwise the
            // first component that is of that type or derived from it is taken, so a second one of
            // the same type cannot be reached.
            const TypeInfo* type = Registry::Get().Find(c.key());
            auto found = std::find_if(target.components.begin(), target.components.end(),
                                      [&](const ComponentSpec& s) { return type && s.type->IsA(*type); });
            if (!type || found == target.components.end()) {
                Error(src, &*c, "overrides: prefab object \"" + std::string(it.key()) + "\" has no " + std::string(c.key()));
                continue;
            }
            if (!c->is_object()) {
                Error(src, &*c, "overrides: expects the fields of " + std::string(c.key()) + " as an object");
                continue;
            }
            const int component = static_cast<int>(found - target.components.begin());
            for (auto f = c->begin(); f != c->end(); ++f) {
                // "enabled" belongs to the component itself and is not a field, so it is set here
                // and needs no later check.
                if (f.key() == "enabled") {
                    if (f->is_boolean())
                        target.components[static_cast<size_t>(component)].enabled = f->get<bool>();
                    else
                        Error(src, &*f, std::string(c.key()) + ".enabled: expects true or false, got " + DescribeJson(*f));
                    continue;
                }
                // A negative result means there is no field to check. The scope 0 lets the new
                // value refer to ids of this document, while untouched fields keep the prefab's
                // scope.
                if (const int field = entries.Override(target, static_cast<size_t>(component), f.key(), *f, 0);
                    field >= 0)
                    unchecked_.push_back({object, component, field});
            }
        }
    }
}

// Runs the check of each noted value against the finished tables of ids, and reports failures at
// their place in the source.
void DocumentReader::Check(const std::function<void(float)>& progress) {
    const size_t total = entryValues_.size() + unchecked_.size();
    size_t checked = 0;
    const auto check = [&](const TypeInfo& type, const FieldInfo& field, const Json& value, const JsonSource& source,
                           int scope) {
        // Built anew for each value, because the scope can differ from one to the next.
        CheckContext ctx(*doc_, scope, assets_);
        try {
            field.check(value, ctx);
        } catch (const LoadError& e) {
            auto report = [&](const LoadError& fault) {
                // The fault's own position is used only if it lies in this source; otherwise the
                // message points at the whole value.
                const Json* at = fault.where && source.LineOf(fault.where) > 0 ? fault.where : &value;
                Error(source, at, type.name + "." + field.name + ": " + fault.what());
            };
            report(e);
            for (const LoadError& further : e.more) report(further);
        }
        // Failed values count too, so progress ends at 1. `total` cannot be 0 here, since this
        // runs only for a noted value.
        if (progress) progress(static_cast<float>(++checked) / static_cast<float>(total));
    };
    // In the order of the objects: an entry's values as its file gives them, a copy's those
    // that the instance gave it (the prefab's own were checked with the prefab).
    std::stable_sort(unchecked_.begin(), unchecked_.end(),
                     [](const Pending& a, const Pending& b) { return a.object < b.object; });
    const auto checkCopied = [&](const Pending& p) {
        const ObjectSpec& spec = CopyAt(p.object);
        const ComponentSpec& c = spec.components[static_cast<size_t>(p.component)];
        // The noted field number is relative to its component: with `firstField` 4, field 2 is
        // fields[6].
        const FieldValue& f = spec.fields[c.firstField + static_cast<uint32_t>(p.field)];
        check(*c.type, *f.field, *f.value, *f.source, f.scope);
    };
    // Plain entries come only from the document's own file, the first source added, so Check needs
    // a read before it.
    const JsonSource& own = *doc_->sources.front();
    auto copied = unchecked_.begin();
    for (const EntryValue& v : entryValues_) {
        // Merges two lists that both ascend by object. With plain objects 0 and 4 and an instance
        // at 1 to 3, the values are checked as 0, 1 to 3, 4.
        for (; copied != unchecked_.end() && copied->object < v.object; ++copied) checkCopied(*copied);
        check(*v.type, *v.field, *v.value, own, 0);
    }
    // Takes the copies that come after the last plain entry with values, or all of them if there
    // was none.
    for (; copied != unchecked_.end(); ++copied) checkCopied(*copied);
    unchecked_.clear();
    entryValues_.clear();
    // clear() alone would keep the memory, which may be large as it held an element for each field
    // value of the plain entries.
    entryValues_.shrink_to_fit();
}

}  // namespace spn
