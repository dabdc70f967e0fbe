/*
 * Checks a component field of a game object against the value a script expects, through the type
 * registry. The field is found by name first, then the component on the object, and the field's
 * JSON form decides which comparison applies. Failures travel back as message text, and an empty
 * string means the check passed.
 */
#include "engine/automation/ScriptValues.hpp"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

namespace {

// Float fields come back through double: 0.1f reads 0.10000000149.
constexpr double kNumberTolerance = 1e-3;

// Takes the first component whose type is the wanted one or derives from it, so naming a base type
// also finds a derived component. Components without type information are passed over.
const Component* FindComponent(const GameObject& object, const TypeInfo& type) {
    for (const Component* c : object.GetComponents<Component>())
        if (c->Type() && c->Type()->IsA(type)) return c;
    return nullptr;
}

// The g format keeps six significant digits, so a float 0.1 held as 0.10000000149 is shown as 0.1.
std::string Shown(const JsonValue& value) {
    if (value.is_number()) return fmt::format("{:g}", value.get<double>());
    if (value.is_string()) return fmt::format("\"{}\"", value.get_ref<const std::string&>());
    return value.dump();
}

}  // namespace

FieldLookup LookUpField(std::string_view component, std::string_view field) {
    FieldLookup out;
    out.type = Registry::Get().Find(component);
    if (!out.type) {
        out.whyNot = fmt::format("no component type \"{}\" is registered", component);
        return out;
    }
    out.field = out.type->FindField(field);
    // Here type stays set while field is null, so a non-null field is the sign that both were
    // found.
    if (!out.field) {
        std::string known;
        for (const FieldInfo* f : out.type->AllFields()) known += (known.empty() ? "" : ", ") + f->name;
        out.whyNot =
            fmt::format("{} has no field \"{}\" (it has {})", out.type->name, field, known.empty() ? "none" : known);
    }
    return out;
}

std::string CheckFieldValue(const GameObject& object, const script::ExpectValue& expected) {
    const FieldLookup lookup = LookUpField(expected.component, expected.field);
    // This covers an unknown component type as well, since field is then null too, and makes the
    // dereference of lookup.type below valid.
    if (!lookup.field) return lookup.whyNot;
    const std::string name = fmt::format("{}.{}", expected.component, expected.field);
    const Component* component = FindComponent(object, *lookup.type);
    if (!component) return fmt::format("\"{}\" has no {}", expected.path, expected.component);

    const JsonValue value = lookup.field->write(static_cast<const Object*>(component));
    // The kind of the stored value picks the branch, and an expectation that does not fit that
    // kind gets its own message before its optional is read.
    bool same = false;
    if (value.is_boolean()) {
        if (!expected.flag) return fmt::format("{} is true or false, not \"{}\"", name, expected.text);
        same = value.get<bool>() == *expected.flag;
    } else if (value.is_number()) {
        if (!expected.number) return fmt::format("{} is a number, not \"{}\"", name, expected.text);
        // With the tolerance of 0.001, a stored 0.10000000149 matches an expected 0.1, while 0.102
        // does not.
        same = std::abs(value.get<double>() - *expected.number) <= kNumberTolerance;
    } else if (value.is_string()) {
        same = value.get_ref<const std::string&>() == expected.text;
    } else {
        return fmt::format(
            "{} is a {}, which expect-value does not compare (it compares numbers, true/false, "
            "texts and names)",
            name, lookup.field->typeName);
    }
    if (same) return {};
    return fmt::format("\"{}\" has {} {}, expected {}", expected.path, name, Shown(value),
                       value.is_string() ? fmt::format("\"{}\"", expected.text) : expected.text);
}

}  // namespace spn
