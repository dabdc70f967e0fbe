#pragma once
#include <glm/glm.hpp>

#include "engine/reflect/FieldCodec.hpp"

namespace spn {

// Share of a remaining gap that damping closes in deltaTime. A damping of d seconds closes
// 99% of the gap to a still target in d seconds, whatever the frame rate; d <= 0 closes all.
float DampFraction(float dampSeconds, float deltaTime);
// The part of `gap` closed in deltaTime, axis by axis.
glm::vec3 DampGap(const glm::vec3& gap, const glm::vec3& dampSeconds, float deltaTime);

// Damping times per axis as scenes write them: one number for all three axes, or [x, y, z].
struct AxisDamping {
    glm::vec3 seconds{0.0f};
};

template <>
struct FieldCodec<AxisDamping> {
    static void Read(const Json& j, AxisDamping& out, LoadContext& ctx);
    static JsonValue Write(const AxisDamping& value) { return FieldCodec<glm::vec3>::Write(value.seconds); }
};

}  // namespace spn
