#include "engine/reflect/FieldCodec.hpp"

#include <cmath>

#include "engine/math/Rotations.hpp"

namespace spn {

void ThrowExpected(const Json& j, std::string_view what) {
    throw LoadError("expects " + std::string(what) + ", got " + DescribeJson(j), &j);
}

void FieldCodec<bool>::Read(const Json& j, bool& out, LoadContext&) {
    if (!j.is_boolean()) ThrowExpected(j, "true or false");
    out = j.get<bool>();
}

void FieldCodec<int>::Read(const Json& j, int& out, LoadContext&) {
    // 3.0 is a whole number too; 3.5 is not.
    if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        out = static_cast<int>(j.get<double>());
        return;
    }
    if (!j.is_number_integer()) ThrowExpected(j, "a whole number");
    out = j.get<int>();
}

void FieldCodec<float>::Read(const Json& j, float& out, LoadContext&) {
    if (!j.is_number()) ThrowExpected(j, "a number");
    out = j.get<float>();
}

void FieldCodec<std::string>::Read(const Json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) ThrowExpected(j, "a string");
    out = j.get<std::string>();
}

namespace {

template <int N>
void ReadNumbers(const Json& j, float* out, const char* what) {
    if (!j.is_array() || j.size() != N) ThrowExpected(j, what);
    for (int i = 0; i < N; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) ThrowExpected(j, what);
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void FieldCodec<glm::vec2>::Read(const Json& j, glm::vec2& out, LoadContext&) {
    ReadNumbers<2>(j, &out.x, "an array of 2 numbers");
}

void FieldCodec<glm::vec3>::Read(const Json& j, glm::vec3& out, LoadContext&) {
    ReadNumbers<3>(j, &out.x, "an array of 3 numbers");
}

void FieldCodec<glm::vec4>::Read(const Json& j, glm::vec4& out, LoadContext&) {
    constexpr const char* what = "an array of 4 numbers or a colour \"#RRGGBB[AA]\"";
    if (!j.is_string()) {
        ReadNumbers<4>(j, &out.x, what);
        return;
    }
    const std::string& text = j.get_ref<const std::string&>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') ThrowExpected(j, what);
    float channels[4] = {0, 0, 0, 1};
    for (size_t c = 0; c * 2 + 1 < text.size(); ++c) {
        const int hi = HexDigit(text[1 + c * 2]), lo = HexDigit(text[2 + c * 2]);
        if (hi < 0 || lo < 0) ThrowExpected(j, what);
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

void FieldCodec<glm::quat>::Read(const Json& j, glm::quat& out, LoadContext&) {
    glm::vec3 degrees;
    ReadNumbers<3>(j, &degrees.x, "Euler degrees [x, y, z]");
    out = math::Euler(degrees);
}

Json FieldCodec<glm::quat>::Write(const glm::quat& q) {
    const glm::vec3 e = math::EulerAngles(q);
    return Json::array({e.x, e.y, e.z});
}

}  // namespace spn
