#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.hpp"

namespace spn {

// A C++ type's name without namespaces ("spn::Rigidbody" -> "Rigidbody").
std::string UnqualifiedName(std::string_view qualified);
// The demangled name of a type (or of a mangled name), without namespaces.
std::string DemangledName(const char* mangled);
inline std::string DemangledName(const std::type_info& type) { return DemangledName(type.name()); }

// The name people read for a field or parameter type: "float", "vec3", "Ref<Transform>",
// "string[]", "AudioClip".
template <class T>
struct TypeNameOf {
    static std::string Get() { return DemangledName(typeid(T)); }
};
template <>
struct TypeNameOf<bool> {
    static std::string Get() { return "bool"; }
};
template <>
struct TypeNameOf<int> {
    static std::string Get() { return "int"; }
};
template <>
struct TypeNameOf<float> {
    static std::string Get() { return "float"; }
};
template <>
struct TypeNameOf<std::string> {
    static std::string Get() { return "string"; }
};
template <>
struct TypeNameOf<glm::vec2> {
    static std::string Get() { return "vec2"; }
};
template <>
struct TypeNameOf<glm::vec3> {
    static std::string Get() { return "vec3"; }
};
template <>
struct TypeNameOf<glm::vec4> {
    static std::string Get() { return "vec4"; }
};
template <>
struct TypeNameOf<glm::quat> {
    static std::string Get() { return "quat"; }
};
template <class T>
struct TypeNameOf<std::vector<T>> {
    static std::string Get() { return TypeNameOf<T>::Get() + "[]"; }
};
template <class T>
struct TypeNameOf<Ref<T>> {
    static std::string Get() { return "Ref<" + TypeNameOf<T>::Get() + ">"; }
};
template <class T>
struct TypeNameOf<T*> {
    static std::string Get() { return "Ref<" + TypeNameOf<T>::Get() + ">"; }
};
template <class T>
struct TypeNameOf<std::shared_ptr<T>> {
    static std::string Get() { return TypeNameOf<T>::Get(); }
};

template <class T>
std::string TypeName() {
    return TypeNameOf<std::remove_cvref_t<T>>::Get();
}

}  // namespace spn
