#pragma once
#include <glm/vec4.hpp>

#include "engine/reflect/FieldCodec.hpp"

namespace spn {

// A tween's from or to value as a scene writes it: one number (an alpha, or a uniform scale),
// two to four numbers (an anchored position, a position, Euler degrees, a scale, a colour) or
// a colour "#RRGGBB[AA]". Stored widened to four: one number fills every channel; two or three
// leave z at 0 and the alpha at 1.
struct TweenValue {
    glm::vec4 value{0.0f};
    int count = 1;  // how many numbers the scene gave (a colour string gives 4)

    TweenValue() = default;
    TweenValue(float x) : value(x), count(1) {}
    TweenValue(const glm::vec2& v) : value(v.x, v.y, 0.0f, 1.0f), count(2) {}
    TweenValue(const glm::vec3& v) : value(v, 1.0f), count(3) {}
    TweenValue(const glm::vec4& v) : value(v), count(4) {}

    // The single number of an alpha: the given number, or the alpha of a colour.
    float Scalar() const { return count == 4 ? value.w : value.x; }
};

template <>
struct FieldCodec<TweenValue> {
    static void Read(const Json& j, TweenValue& out, LoadContext& ctx);
    static JsonValue Write(const TweenValue& v);
};

}  // namespace spn
