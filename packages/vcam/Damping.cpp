/*
 * Turns damping times into the share of a gap to close per step, and reads those times from
 * scenes.
 */
#include "packages/vcam/Damping.hpp"

#include <cmath>

namespace spn {

namespace {
// ln(100): after one damping time a hundredth of the gap is left.
constexpr float kDampRate = 4.60517019f;
}  // namespace

float DampFraction(float dampSeconds, float deltaTime) {
    // Written as a negation so that NaN also counts as no damping.
    if (!(dampSeconds > 0.0f)) return 1.0f;
    if (!(deltaTime > 0.0f)) return 0.0f;
    // For 1 s of damping, a 0.5 s step closes 0.9; two of them leave 0.1 * 0.1 = 0.01, the same as
    // one 1 s step.
    return 1.0f - std::exp(-kDampRate * deltaTime / dampSeconds);
}

glm::vec3 DampGap(const glm::vec3& gap, const glm::vec3& dampSeconds, float deltaTime) {
    return {gap.x * DampFraction(dampSeconds.x, deltaTime), gap.y * DampFraction(dampSeconds.y, deltaTime),
            gap.z * DampFraction(dampSeconds.z, deltaTime)};
}

void FieldCodec<AxisDamping>::Read(const Json& j, AxisDamping& out, LoadContext& ctx) {
    if (j.is_number()) {
        float all = 0.0f;
        FieldCodec<float>::Read(j, all, ctx);
        out.seconds = glm::vec3(all);
        return;
    }
    if (!j.is_array()) ThrowExpected(j, "a number or an array of 3 numbers");
    FieldCodec<glm::vec3>::Read(j, out.seconds, ctx);
}

}  // namespace spn
