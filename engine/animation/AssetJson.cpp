/*
 * Reads typed values out of JSON and turns each mismatch into a FormatError that carries the place
 * as text and, where given, the offending value. Callers build the place with At as they descend
 * and pass it along as `where`. The optional readers look a key up and use a fallback when it is
 * absent, while the Require forms throw. Fail is the single point that throws, and it does not
 * return, which is why paths ending in it have no return statement.
 */
#include "engine/animation/AssetJson.hpp"

#include <algorithm>
#include <limits>

#include "engine/reflect/FieldCodec.hpp"

namespace spn::assetjson {

namespace {
std::string Kind(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    if (j.is_object()) return "an object";
    return "a number";
}

}  // namespace

float Number(const Json& value, std::string_view where) {
    // The type is checked first so the message names the kind found; ReadFloat then only has the
    // value itself to refuse.
    if (!value.is_number()) Fail(where, "expects a number, got " + Kind(value), &value);
    try {
        return ReadFloat(value, "a number");
    } catch (const LoadError& e) {
        // The reader's LoadError does not know the place in the document, so it is rethrown as a
        // FormatError that does.
        Fail(where, e.what(), &value);
    }
}

int WholeNumber(const Json& value, std::string_view where) {
    try {
        // The cast cannot lose anything, because the limits passed to the reader are those of int.
        return static_cast<int>(
            ReadWholeNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    } catch (const LoadError& e) {
        Fail(where, e.what(), &value);
    }
}

// At the document root `where` is empty and the message goes out without a "place: " prefix.
void Fail(std::string_view where, std::string_view what, const Json* at) {
    throw FormatError(where.empty() ? std::string(what) : std::string(where) + ": " + std::string(what), at);
}

// The two overloads chain: "bones" with index 2 gives "bones[2]", and adding the key "role" gives
// "bones[2].role". An empty `where` adds no leading dot.
std::string At(std::string_view where, std::string_view key) {
    return where.empty() ? std::string(key) : std::string(where) + "." + std::string(key);
}
std::string At(std::string_view where, size_t index) { return std::string(where) + "[" + std::to_string(index) + "]"; }

void ExpectObject(const Json& j, std::string_view where) {
    if (!j.is_object()) Fail(where, "expects an object, got " + Kind(j), &j);
}

// Stops at the first unknown key and lists the accepted ones. Check with ExpectObject first, as
// this assumes an object.
void OnlyKeys(const Json& object, std::string_view where, std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            std::string list;
            for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            Fail(where, "unknown key \"" + std::string(key) + "\" (known: " + list + ")", &value);
        }
}

const Json& Require(const Json& object, std::string_view key, std::string_view where) {
    const Json* found = object.Member(key);
    if (!found) Fail(where, "missing \"" + std::string(key) + "\"", &object);
    return *found;
}

const Json& ArrayOrEmpty(const Json& object, std::string_view key, std::string_view where) {
    // Null walks as an empty array.
    const Json* found = object.Member(key);
    if (!found) return Json::Null();
    // Only an absent key counts as empty; a key present with an explicit null is refused like any
    // other non-array.
    if (!found->is_array()) Fail(At(where, key), "expects an array, got " + Kind(*found), found);
    return *found;
}

float Float(const Json& object, std::string_view key, std::string_view where, float fallback) {
    const Json* found = object.Member(key);
    return found ? Number(*found, At(where, key)) : fallback;
}

float RequireFloat(const Json& object, std::string_view key, std::string_view where) {
    return Number(Require(object, key, where), At(where, key));
}

bool Bool(const Json& object, std::string_view key, std::string_view where, bool fallback) {
    const Json* found = object.Member(key);
    if (!found) return fallback;
    if (!found->is_boolean()) Fail(At(where, key), "expects true or false, got " + Kind(*found), found);
    return found->get<bool>();
}

std::string String(const Json& object, std::string_view key, std::string_view where, std::string fallback) {
    const Json* found = object.Member(key);
    if (!found) return fallback;
    if (!found->is_string()) Fail(At(where, key), "expects a string, got " + Kind(*found), found);
    return found->get<std::string>();
}

std::string RequireString(const Json& object, std::string_view key, std::string_view where) {
    // Require throws when the key is absent, so String's fallback is never used here. An empty
    // string still passes, and a caller that needs text must test for it.
    Require(object, key, where);
    return String(object, key, where);
}

glm::vec3 Vec3(const Json& value, std::string_view where) {
    if (!value.is_array() || value.size() != 3) Fail(where, "expects [x, y, z], got " + Kind(value), &value);
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) v[i] = Number(value[i], At(where, size_t(i)));
    return v;
}

Argument OptionalArgument(const Json& object, std::string_view key, std::string_view where) {
    const Json* found = object.Member(key);
    // Absent and null both give an empty argument.
    if (!found || found->is_null()) return {};
    if (found->is_boolean()) return found->get<bool>();
    // Integers must be tested before numbers in general, since is_number accepts them too and 2
    // would become a float. One too large for int is refused, not turned into a float.
    if (found->is_number_integer()) return WholeNumber(*found, At(where, key));
    if (found->is_number()) return Number(*found, At(where, key));
    if (found->is_string()) return found->get<std::string>();
    Fail(At(where, key), "expects true/false, a number or a string, got " + Kind(*found), found);
}

}  // namespace spn::assetjson
