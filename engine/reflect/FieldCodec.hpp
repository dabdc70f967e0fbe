#pragma once
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/CopyRemap.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "engine/reflect/Json.hpp"
#include "engine/reflect/JsonValue.hpp"
#include "engine/reflect/LoadContext.hpp"

namespace spn {

// How a field type is read from a scene file (and written back for display). A codec is
//     template <> struct spn::FieldCodec<MyType> {
//         static void Read(const Json& j, MyType& out, LoadContext& ctx);   // throws LoadError
//         static JsonValue Write(const MyType& value);                           // optional
//         static void Copy(const MyType& from, MyType& to, const CopyRemap&); // optional
//     };
// Read replaces the value; records keep the fields the JSON leaves out. Copy is for values
// that hold references (a copy of live objects redirects them); without it a copy assigns.
template <class T>
struct FieldCodec;

template <class T>
concept HasFieldCodec = requires(const Json& j, T& out, LoadContext& ctx) {
    FieldCodec<T>::Read(j, out, ctx);
};

template <class T>
concept HasFieldWriter = requires(const T& value) {
    { FieldCodec<T>::Write(value) } -> std::convertible_to<JsonValue>;
};

template <class T>
concept HasFieldCopy = requires(const T& from, T& to, const CopyRemap& remap) {
    FieldCodec<T>::Copy(from, to, remap);
};

// The value of a field copied from one owner to another, references redirected.
template <class T>
void CopyFieldValue(const T& from, T& to, const CopyRemap& remap) {
    if constexpr (HasFieldCopy<T>)
        FieldCodec<T>::Copy(from, to, remap);
    else
        to = from;
}

// Throws "expects <what>, got <kind of j>" pointing at j.
[[noreturn]] void ThrowExpected(const Json& j, std::string_view what);
// The whole number j holds (3.0 counts, 3.5 does not) when it lies in [lo, hi]; else
// throws "expects a whole number from lo to hi". Never wraps, never casts out of range.
long long ReadWholeNumber(const Json& j, long long lo, long long hi);
// A number that fits a float; larger ones would load as infinity.
float ReadFloat(const Json& j, std::string_view what);

template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& out, LoadContext& ctx);
    static JsonValue Write(const bool& value) { return value; }
};
template <>
struct FieldCodec<int> {
    static void Read(const Json& j, int& out, LoadContext& ctx);
    static JsonValue Write(const int& value) { return value; }
};
template <>
struct FieldCodec<float> {
    static void Read(const Json& j, float& out, LoadContext& ctx);
    static JsonValue Write(const float& value) { return value; }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& out, LoadContext& ctx);
    static JsonValue Write(const std::string& value) { return value; }
};
template <>
struct FieldCodec<glm::vec2> {
    static void Read(const Json& j, glm::vec2& out, LoadContext& ctx);
    static JsonValue Write(const glm::vec2& v) { return JsonValue::array({v.x, v.y}); }
};
template <>
struct FieldCodec<glm::vec3> {
    static void Read(const Json& j, glm::vec3& out, LoadContext& ctx);
    static JsonValue Write(const glm::vec3& v) { return JsonValue::array({v.x, v.y, v.z}); }
};
// Also a colour: [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<glm::vec4> {
    static void Read(const Json& j, glm::vec4& out, LoadContext& ctx);
    static JsonValue Write(const glm::vec4& v) { return JsonValue::array({v.x, v.y, v.z, v.w}); }
};
// Euler degrees [x, y, z], applied Z, X, Y.
template <>
struct FieldCodec<glm::quat> {
    static void Read(const Json& j, glm::quat& out, LoadContext& ctx);
    static JsonValue Write(const glm::quat& q);
};

// Enums: the name from EnumNames, or the number.
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static void Read(const Json& j, E& out, LoadContext&) {
        using U = std::underlying_type_t<E>;
        if constexpr (NamedEnum<E>) {
            const auto names = EnumNames(E{});
            if (j.is_string()) {
                const auto& text = j.str();
                for (const auto& n : names)
                    if (n.name == text) {
                        out = n.value;
                        return;
                    }
                std::string known;
                for (const auto& n : names) known += (known.empty() ? "" : ", ") + std::string(n.name);
                throw LoadError("unknown name \"" + std::string(text) + "\" (one of: " + known + ")", &j);
            }
            if (j.is_number_integer()) {
                const long long number =
                    ReadWholeNumber(j, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max());
                for (const auto& n : names)
                    if (static_cast<long long>(static_cast<U>(n.value)) == number) {
                        out = n.value;
                        return;
                    }
                throw LoadError("no value numbered " + j.dump(), &j);
            }
            ThrowExpected(j, "a name or a number");
        } else {
            if (!j.is_number_integer()) ThrowExpected(j, "a whole number");
            out = static_cast<E>(ReadWholeNumber(j, static_cast<long long>(std::numeric_limits<U>::min()),
                                                 static_cast<long long>(std::numeric_limits<U>::max())));
        }
    }
    static JsonValue Write(const E& value) {
        if constexpr (NamedEnum<E>)
            for (const auto& n : EnumNames(E{}))
                if (n.value == value) return std::string(n.name);
        return static_cast<long long>(value);
    }
};

// Arrays of any field type; the file's array replaces the whole list.
template <class T>
requires HasFieldCodec<T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) ThrowExpected(j, "an array");
        std::vector<T> items;
        items.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                T item{};  // not in place: vector<bool> hands out proxies
                FieldCodec<T>::Read(j[i], item, ctx);
                items.push_back(std::move(item));
            } catch (const LoadError& e) {
                throw LoadError("[" + std::to_string(i) + "]: " + e.what(), e.where ? e.where : &j[i]);
            }
        }
        out = std::move(items);
    }
    static JsonValue Write(const std::vector<T>& values) requires HasFieldWriter<T> {
        JsonValue out = JsonValue::array();
        for (const auto& v : values) out.push_back(FieldCodec<T>::Write(v));
        return out;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyRemap& remap) requires HasFieldCopy<T> {
        to.assign(from.size(), T{});
        for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], remap);
    }
};

}  // namespace spn
