#pragma once
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/reflect/Argument.hpp"
#include "engine/reflect/Json.hpp"

// Small readers for the JSON forms of animation and timeline assets. Each names the place in
// the file ("states[2].transitions[0]") in what it throws, so a broken asset says where.
namespace spn::assetjson {

struct FormatError : std::runtime_error {
    FormatError(const std::string& message, const Json* at) : std::runtime_error(message), at(at) {}
    const Json* at;  // the offending value, for the file's line
};

// Why an asset file was refused: the place in the document and what is wrong there.
struct ParseFailure {
    std::string message;
    const Json* at = nullptr;
};

[[noreturn]] void Fail(std::string_view where, std::string_view what, const Json* at = nullptr);

// `where` + "." + key, or + "[i]".
std::string At(std::string_view where, std::string_view key);
std::string At(std::string_view where, size_t index);

void ExpectObject(const Json& j, std::string_view where);
// Refuses keys not in `known`: a misspelt key would otherwise be silently ignored.
void OnlyKeys(const Json& object, std::string_view where, std::initializer_list<std::string_view> known);

const Json& Require(const Json& object, std::string_view key, std::string_view where);
// An optional array (empty when absent).
const Json& ArrayOrEmpty(const Json& object, std::string_view key, std::string_view where);

// A number that fits a float (finite), and a whole number that fits an int; anything else is
// refused with its range, never cast.
float Number(const Json& value, std::string_view where);
int WholeNumber(const Json& value, std::string_view where);

float Float(const Json& object, std::string_view key, std::string_view where, float fallback);
float RequireFloat(const Json& object, std::string_view key, std::string_view where);
bool Bool(const Json& object, std::string_view key, std::string_view where, bool fallback);
std::string String(const Json& object, std::string_view key, std::string_view where, std::string fallback = {});
std::string RequireString(const Json& object, std::string_view key, std::string_view where);
glm::vec3 Vec3(const Json& value, std::string_view where);
// A constant argument for an operation: true/false, a whole number, a number, a string, or absent.
Argument OptionalArgument(const Json& object, std::string_view key, std::string_view where);

}  // namespace spn::assetjson
