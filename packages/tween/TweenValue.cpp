/*
 * Converts a tween's from or to value between scene JSON and TweenValue, keeping the count of
 * numbers given so that the value is written back at the same length.
 */
#include "packages/tween/TweenValue.hpp"

namespace spn {

void FieldCodec<TweenValue>::Read(const Json& j, TweenValue& out, LoadContext& ctx) {
    constexpr const char* what = "a number, an array of 1 to 4 numbers or a colour \"#RRGGBB[AA]\"";
    if (j.is_number()) {
        out = TweenValue(ReadFloat(j, "a number"));
        return;
    }
    if (j.is_string()) {
        glm::vec4 colour;
        FieldCodec<glm::vec4>::Read(j, colour, ctx);
        out = TweenValue(colour);
        return;
    }
    // Checked before the loop, since a fifth number would be stored past the end of n.
    if (!j.is_array() || j.empty() || j.size() > 4) ThrowExpected(j, what);
    float n[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ThrowExpected(j, what);
        n[i] = ReadFloat(j[i], "a number");
    }
    // The length picks the constructor, which sets count: [2, 3] is stored as (2, 3, 0, 1) with
    // count 2.
    switch (j.size()) {
        case 1:
            out = TweenValue(n[0]);
            break;
        case 2:
            out = TweenValue(glm::vec2(n[0], n[1]));
            break;
        case 3:
            out = TweenValue(glm::vec3(n[0], n[1], n[2]));
            break;
        default:
            out = TweenValue(glm::vec4(n[0], n[1], n[2], n[3]));
            break;
    }
}

JsonValue FieldCodec<TweenValue>::Write(const TweenValue& v) {
    // An array of one number therefore comes back as a bare number.
    if (v.count <= 1) return v.value.x;
    JsonValue out = JsonValue::array();
    for (int i = 0; i < v.count && i < 4; ++i) out.push_back(v.value[i]);
    return out;
}

}  // namespace spn
