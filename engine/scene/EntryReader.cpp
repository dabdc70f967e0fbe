/*
 * Turns one object entry of a file's JSON into an ObjectSpec: the object's properties, its
 * components and a flat list of their field values. Object resets the spec, takes the id and
 * properties in one walk, then has Components append the rest; Override changes single values in a
 * spec already filled. Field values are not decoded here but kept as pointers to their JSON and
 * source, so both must outlive the spec.
 */
#include "engine/scene/EntryReader.hpp"

#include <algorithm>

#include "engine/reflect/FieldCodec.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

EntryReader::EntryReader(const JsonSource& source, std::vector<std::string>* faults, size_t maxFaults)
    : source_(source), faults_(faults), maxFaults_(maxFaults) {}

// With no list or a full one the reason is dropped, yet callers skip the faulty part all the same,
// so a quiet second reading gives the same spec.
void EntryReader::Fault(const Json* at, const std::string& reason) {
    if (faults_ && faults_->size() < maxFaults_) faults_->push_back(source_.Message(at, reason));
}

// These must be the same keys that Property handles; one added there has to be added here too.
bool EntryReader::IsProperty(std::string_view key) {
    return key == "name" || key == "tag" || key == "layer" || key == "active" || key == "transform" ||
           key == "dontDestroyOnLoad";
}

// Leaves spec.parent as it was. Without parts.properties, members other than the id and components
// are passed over, and the name comes from the id.
void EntryReader::Object(const Json& entry, std::string_view idPrefix, ObjectSpec& spec, SpecParts parts) {
    // Afresh, but keeping the room the lists have: a scratch spec is read into again and again.
    spec.id.clear();
    spec.name.clear();
    spec.tag = "Untagged";
    spec.layer = 0;
    spec.active = true;
    spec.position = glm::vec3(0.0f);
    spec.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    spec.scale = glm::vec3(1.0f);
    spec.dontDestroyOnLoad = false;
    spec.components.clear();
    spec.fields.clear();
    const Json* components = nullptr;
    // One walk over the members. The name is the id's unless the entry gives one, wherever
    // it stands.
    bool named = false;
    for (const Json& member : entry) {
        const std::string_view key = member.key();
        if (key == "id") {
            // A missing, empty or non-string id leaves spec.id empty, without even the prefix.
            if (!member.is_string() || member.str().empty()) continue;
            spec.id.append(idPrefix).append(member.str());
            if (!named) spec.name = member.str();
        } else if (key == "components") {
            components = &member;
        } else if (parts.properties && Property(member, spec) && key == "name") {
            // With {"name": "Door", "id": "d1"} named is set before the id comes, so "Door" stays;
            // in the other order "d1" is stored first and then replaced. A name that is not a
            // string does not count, so an id after it still supplies one.
            named = member.is_string();
        }
    }
    if (spec.name.empty()) spec.name = "GameObject";
    if (components) Components(*components, spec, 0, parts.values);
}

// Nothing is reset, so properties that j lacks keep the values spec had, and keys that are no
// property pass without a fault.
void EntryReader::Properties(const Json& j, ObjectSpec& spec) {
    for (const Json& member : j) Property(member, spec);
}

// True means the key was recognised, even when its value was faulty.
bool EntryReader::Property(const Json& member, ObjectSpec& spec) {
    // Object properties are plain values: their codecs never ask for objects or assets.
    PlainValueContext plain;
    auto read = [&](const Json& value, auto& out, std::string_view what) {
        try {
            FieldCodec<std::remove_reference_t<decltype(out)>>::Read(value, out, plain);
        } catch (const LoadError& e) {
            // A codec may point at the exact part that failed; otherwise the whole value is
            // blamed.
            Fault(e.where ? e.where : &value, std::string(what) + ": " + e.what());
        }
    };
    const std::string_view key = member.key();
    if (key == "name") {
        read(member, spec.name, key);
    } else if (key == "tag") {
        read(member, spec.tag, key);
    } else if (key == "layer") {
        read(member, spec.layer, key);
        if (spec.layer < 0 || spec.layer > 31) Fault(&member, "layer: expects 0 to 31");
    } else if (key == "active") {
        read(member, spec.active, key);
    } else if (key == "dontDestroyOnLoad") {
        read(member, spec.dontDestroyOnLoad, key);
    } else if (key == "transform") {
        if (!member.is_object()) {
            Fault(&member, "transform: expects an object, got " + DescribeJson(member));
            return true;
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
                Fault(&part, "transform: unknown key \"" + std::string(name) + "\"");
        }
    } else {
        return false;
    }
    return true;
}

void EntryReader::Components(const Json& j, ObjectSpec& spec, int scope, bool values) {
    if (!j.is_array()) return Fault(&j, "components: expects an array, got " + DescribeJson(j));
    for (const Json& entry : j) {
        if (!entry.is_object()) {
            Fault(&entry, "a component is an object {\"type\", ...}, got " + DescribeJson(entry));
            continue;
        }
        const Json* typeName = entry.Member("type");
        if (!typeName || !typeName->is_string()) {
            Fault(typeName ? typeName : &entry, "a component needs its \"type\" name");
            continue;
        }
        const TypeInfo* type = Registry::Get().Find(typeName->str());
        if (!type) {
            Fault(typeName, "unknown component type \"" + typeName->get<std::string>() + "\"");
            continue;
        }
        if (!type->create) {
            Fault(typeName, type->name + " cannot be added to an object");
            continue;
        }
        const size_t component = spec.components.size();
        // A component's values are the fieldCount entries from firstField on. Starting at the
        // current end of spec.fields keeps the ranges back to back: components with 2 and 3 values
        // in an empty spec get firstField 0 and 2.
        spec.components.push_back(
            ComponentSpec{type, true, static_cast<uint32_t>(spec.fields.size()), 0, &entry, &source_});
        for (const Json& member : entry) {
            const std::string_view key = member.key();
            if (key == "type") continue;
            // This flag belongs to the component itself, so it is read even when values are not
            // wanted.
            if (key == "enabled") {
                if (member.is_boolean())
                    spec.components[component].enabled = member.get<bool>();
                else
                    Fault(&member, type->name + ".enabled: expects true or false, got " + DescribeJson(member));
                continue;
            }
            if (!values) continue;
            // Keys are never given twice, so each is a value of its own.
            const FieldInfo* field = FieldOf(*type, key, member);
            if (!field) continue;
            spec.fields.push_back({field, &member, &source_, scope});
            ++spec.components[component].fieldCount;
        }
    }
}

const FieldInfo* EntryReader::FieldOf(const TypeInfo& type, std::string_view key, const Json& value) {
    const FieldInfo* field = type.FindField(key);
    if (!field) Fault(&value, type.name + " has no field \"" + std::string(key) + "\"");
    return field;
}

// component must be a valid index. A new value goes at the end of its component's range, so places
// returned earlier for that component stay right.
int EntryReader::Override(ObjectSpec& spec, size_t component, std::string_view key, const Json& value, int scope) {
    ComponentSpec& c = spec.components[component];
    const FieldInfo* field = FieldOf(*c.type, key, value);
    if (!field) return -1;
    const FieldValue given{field, &value, &source_, scope};
    const auto first = spec.fields.begin() + c.firstField;
    const auto end = first + c.fieldCount;
    if (auto existing = std::find_if(first, end, [&](const FieldValue& f) { return f.field == field; });
        existing != end) {
        *existing = given;  // an override replaces the prefab's value
        return static_cast<int>(existing - first);
    }
    // The component's values stay together: later components' move up by one.
    spec.fields.insert(end, given);
    // Say two components have 2 and 3 values, starting at 0 and 2. A new field for the first goes
    // in at 2, the second then starts at 3, and 2 is returned. Without the shift the second would
    // take the new value as its own.
    for (size_t later = component + 1; later < spec.components.size(); ++later) ++spec.components[later].firstField;
    return static_cast<int>(c.fieldCount++);
}

}  // namespace spn
